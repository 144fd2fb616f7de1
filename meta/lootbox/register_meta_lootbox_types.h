#pragma once

namespace Tovarin {

// Registers the box buttons' lifecycle types (the box and the VIP status it perceives) and what they build
// on; call at boot.
void RegisterMetaLootboxTypes();

}  // namespace Tovarin
