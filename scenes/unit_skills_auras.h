#pragma once

#include "scenes/unit_skills.h"

namespace Tovarin {

// Builders of the aura and trigger skills (battle/auras): each puts its ability on the child "Skill".
void BuildHydraSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                     const SkillContext& context);
void BuildPaladinSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                       UnitBlueprint& unit, const SkillContext& context);
void BuildPriestSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                      const SkillContext& context);
void BuildMinotaurSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                        UnitBlueprint& unit, const SkillContext& context);
void BuildMoltenGiantSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                           UnitBlueprint& unit, const SkillContext& context);
// Its "minion" names a summons type whose skill is an ElementalMinion.
void BuildElementalSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                         UnitBlueprint& unit, const SkillContext& context);
void BuildElementalMinionSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                               UnitBlueprint& unit, const SkillContext& context);

}  // namespace Tovarin
