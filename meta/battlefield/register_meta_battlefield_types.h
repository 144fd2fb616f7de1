#pragma once

namespace Tovarin {

// Registers the battlefield's lifecycle types (and the wallet, the army and the war they build on).
// Call at boot before the registry is first used.
void RegisterMetaBattlefieldTypes();

}  // namespace Tovarin
