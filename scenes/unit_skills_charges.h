#pragma once

#include "scenes/unit_skills.h"

namespace Tovarin {

// The opening moves: each adds the child "Skill" with its ability and keeps the troop's melee attack,
// whose range is the contact distance.
//   Cavalry:      {"runSpeed", "stunTime"}
//   GryphonRider: {"runSpeed", "stunTime", "yPosCurve", "runSound" (optional)}
//   Harpy:        {"runSpeed", "stunTime", "yPosCurve"}
//   Assassin:     {"muzzleEffect", "spellSound" (optional)}
// "yPosCurve" is the flier's height by flight progress: keys [time, value] with times in 0..1.
void BuildCavalrySkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                       UnitBlueprint& unit, const SkillContext& context);
void BuildGryphonRiderSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                            UnitBlueprint& unit, const SkillContext& context);
void BuildHarpySkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill, UnitBlueprint& unit,
                     const SkillContext& context);
void BuildAssassinSkill(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                        UnitBlueprint& unit, const SkillContext& context);

}  // namespace Tovarin
