#pragma once

namespace Tovarin {

// Registers the status effects' lifecycle types and those of combat, the animation stack, the battle
// world and the frameworks below. Call before the registry is first used; repeating it is harmless.
void RegisterBattleEffectsTypes();

}  // namespace Tovarin
