#pragma once

namespace Tovarin {

// Registers the configuration service's lifecycle types. Call at boot after the frameworks' own
// registration and before the registry is first used; repeating it is harmless.
void RegisterConfigLifetimeTypes();

}  // namespace Tovarin
