#pragma once

namespace Tovarin {

// Registers the combat lifecycle types (health, area damage, death effects) and those of the battle world,
// the animation stack and the frameworks below. Call before the registry is first used; repeating it is
// harmless.
void RegisterBattleCombatTypes();

}  // namespace Tovarin
