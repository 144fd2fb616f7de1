#pragma once

namespace Tovarin {

// Registers the wallet's lifecycle types and what they build on (the team unit, the coin-sound
// interface, the card counter). Call at boot, before the registry is first used; repeating it is harmless.
void RegisterMetaWalletTypes();

}  // namespace Tovarin
