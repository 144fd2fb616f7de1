#pragma once

namespace Tovarin {

// Registers the styles' lifecycle type (GameStylesManager, a perceiver of characters) and those of the
// animation and world code below. Call before the registry is first used; repeating it is harmless.
void RegisterBattleStylesTypes();

}  // namespace Tovarin
