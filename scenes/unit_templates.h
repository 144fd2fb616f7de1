#pragma once

#include "battle/army/army_content.h"
#include "engine/core/template.h"

namespace engine {
class Localization;
}

namespace Tovarin {

class AnimationContent;
class AudioContent;

// The unit template of one type: a Character (squadInfo = the type) with a HealthAbility, its attack
// (melee, or ranged with an arrow or bomb projectile), a MoveAbility, an AnimatorAbility (idle, run,
// attack, death, victory), a navigation agent and the type's death effects, assembled by battle's
// MakeUnitTemplate. Targets (agressableCharacters) are left to the spawner. With `audio`, the attack, hit
// and death sounds the type names are groups of it (an unknown name throws engine::ContentError naming the
// army file and field); without, the unit is silent.
// A skill that fields other types (an elemental's minions) finds them in `army`.
engine::Template MakeUnitTemplate(const ArmyContent::UnitType& type, const AnimationContent& animations,
                                  const AudioContent* audio = nullptr, const ArmyContent* army = nullptr);

// Gives every troop, hero and summon type of `army` its template (SquadInfo::template_).
void BuildUnitTemplates(const ArmyContent& army, const AnimationContent& animations,
                        const AudioContent* audio = nullptr);

// The game's army content with every template built and every type localized on `table` (throws
// engine::ContentError on bad content).
ArmyContent LoadArmy(const AnimationContent& animations, engine::Localization& table,
                     const AudioContent* audio = nullptr);

}  // namespace Tovarin
