#pragma once

namespace Tovarin {

// The lifecycle types of the arena pages, and the arena service they perceive.
void RegisterMetaArenaPageTypes();

}  // namespace Tovarin
