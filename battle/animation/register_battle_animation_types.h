#pragma once

namespace Tovarin {

// Registers the animation lifecycle types (the animator ability, the atlas loader) and those of the
// battle world and the frameworks below. Call before the registry is first used; repeating it is harmless.
void RegisterBattleAnimationTypes();

}  // namespace Tovarin
