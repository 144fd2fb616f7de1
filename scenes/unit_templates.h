#pragma once

#include "battle/army/army_content.h"
#include "engine/core/template.h"

namespace engine {
class Localization;
}

namespace Tovarin {

class AnimationContent;

// The unit template of one type: a Character (squadInfo = the type) with a HealthAbility, its attack
// (melee, or ranged with an arrow or bomb projectile), a MoveAbility, an AnimatorAbility (idle, run,
// attack, death, victory) and a navigation agent, assembled by battle's MakeUnitTemplate. Targets
// (agressableCharacters) are left to the spawner.
engine::Template MakeUnitTemplate(const ArmyContent::UnitType& type, const AnimationContent& animations);

// Gives every troop and hero type of `army` its template (SquadInfo::template_).
void BuildUnitTemplates(const ArmyContent& army, const AnimationContent& animations);

// The game's army content with every template built and every type localized on `table` (throws
// engine::ContentError or engine::ContentError on bad content).
ArmyContent LoadArmy(const AnimationContent& animations, engine::Localization& table);

}  // namespace Tovarin
