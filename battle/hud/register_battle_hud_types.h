#pragma once

namespace Tovarin {

// Registers the lifecycle types of the battle buttons and hero bars (before the registry is first used;
// repeating it is harmless).
void RegisterBattleHudTypes();

}  // namespace Tovarin
