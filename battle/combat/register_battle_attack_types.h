#pragma once

namespace Tovarin {

// Registers the basic attacks and projectiles, after the movement types (and so the combat, world and
// framework types below them): an attack names the navigation interface the movement code registers.
// Repeating it is harmless.
void RegisterBattleAttackTypes();

}  // namespace Tovarin
