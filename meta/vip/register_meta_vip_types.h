#pragma once

namespace Tovarin {

// The VIP unit, its daily bonus, their screens and the ad-paid offers; also the types they rely on.
void RegisterMetaVipTypes();

}  // namespace Tovarin
