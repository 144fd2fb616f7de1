#pragma once

namespace Tovarin {

// Registers the battle world's lifecycle types (characters, the registry, target acquisition) and those
// of the frameworks below. Call before the registry is first used; repeating it is harmless.
void RegisterBattleWorldTypes();

}  // namespace Tovarin
