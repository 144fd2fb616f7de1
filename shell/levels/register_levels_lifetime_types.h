#pragma once

namespace Tovarin {

// Registers GoogleSheetLoader and LevelsLoader with the lifetime registry; call at boot.
void RegisterLevelsLifetimeTypes();

}  // namespace Tovarin
