#pragma once

namespace Tovarin {

// Registers the lifecycle types of the shop. Call at boot, before the registry is first used.
void RegisterMetaShopTypes();

}  // namespace Tovarin
