#pragma once

namespace Tovarin {

// Registers the movement lifecycle types (the navigation system, the move ability, the navigating-ability
// interface) and those of combat, the animation stack, the battle world and the frameworks below. Call
// before the registry is first used; repeating it is harmless.
void RegisterBattleMovementTypes();

}  // namespace Tovarin
