#pragma once

namespace Tovarin {

// The lifetime types of the ad spacing (and the battle types they stand on). Repeating it does nothing.
void RegisterPublisherAdsTypes();

}  // namespace Tovarin
