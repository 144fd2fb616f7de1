#pragma once

namespace Tovarin {

// Registers the lifecycle types of the audio folder (the coin-sound perceiver and the wallet interface it
// perceives). Call before the registry is first used; repeating it is harmless.
void RegisterAudioLifetimeTypes();

}  // namespace Tovarin
