#pragma once

#include "battle/army/army_content.h"
#include "battle/army/unit_blueprint.h"

namespace Tovarin {

class AnimationContent;
class AudioContent;

// What a skill builder may read besides the type.
struct SkillContext {
    const AnimationContent& animations;
    const AudioContent* audio = nullptr;  // none: silent
    const ArmyContent* army = nullptr;    // the other types a skill may field; none: it fields none
};

// A skill builder changes the unit's blueprint for its kind (adds children, swaps the attack) after
// reading and checking the type's skill tuning.
using SkillBuilder = void (*)(const ArmyContent::UnitType& type, const ArmyContent::Skill& skill,
                              UnitBlueprint& unit, const SkillContext& context);

// Applies the type's skill to `unit`; nothing for a type without one. An unknown kind throws
// engine::ContentError naming the army file and field.
void ApplySkill(const ArmyContent::UnitType& type, UnitBlueprint& unit, const SkillContext& context);

}  // namespace Tovarin
