#pragma once

namespace Tovarin {

// Registers the missions' lifecycle types and what they build on; call at boot.
void RegisterMetaMissionsTypes();

}  // namespace Tovarin
