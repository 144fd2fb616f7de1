#pragma once

namespace Tovarin {

// The arena service and the arena enemy source, and what they build on.
void RegisterMetaArenaTypes();

}  // namespace Tovarin
