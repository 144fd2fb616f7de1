#pragma once

namespace Tovarin {

// The battle statistics (and, in developer builds, the cheats); also the types they rely on.
void RegisterMetaAnalyticsTypes();

}  // namespace Tovarin
