#pragma once

namespace Tovarin {

// Registers the lifecycle types of the card code. Call at boot, before the registry is first used.
void RegisterMetaCardsTypes();

}  // namespace Tovarin
