#pragma once

namespace Tovarin {

// Registers the boot scene's lifecycle types (the connection checker); call at boot.
void RegisterBootTypes();

}  // namespace Tovarin
