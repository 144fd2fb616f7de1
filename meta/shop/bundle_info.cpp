#include "meta/shop/bundle_info.h"

#include <cmath>
#include <limits>

#include "engine/storage/settings_store.h"

namespace Tovarin {

int BundleInfo::ChargedPrice() const {
    // Content keeps prices in range; a stray value must not overflow the conversion.
    constexpr float kMax = 2147483520.0f;  // the largest float below INT_MAX
    if (!std::isfinite(price)) return std::numeric_limits<int>::max();
    if (price >= kMax) return static_cast<int>(kMax);
    if (price <= -kMax) return -static_cast<int>(kMax);
    return static_cast<int>(price);
}

int BundleInfo::BoughtCount() const {
    return engine::SettingsStore::Current().GetInt(BoughtCountKey(), 0);
}

bool BundleInfo::IsSoldOut() const {
    return haveMaxCount && BoughtCount() >= maxBuyCount;
}

}  // namespace Tovarin
