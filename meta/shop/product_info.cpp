/*
 * Picks an icon by amount: with entries at 0 and 5, amount 4 gives the first, 7 the second.
 */
#include "meta/shop/product_info.h"

namespace Tovarin {

std::string ProductInfo::GetIcon(int count) const {
    if (valueInfos.empty()) return {};
    const ValueInfo* chosen = &valueInfos.front();
    for (const ValueInfo& info : valueInfos)
        if (info.count <= count) chosen = &info;
    return chosen->icon;
}

}  // namespace Tovarin
