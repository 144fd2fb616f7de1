#pragma once

#include <string>
#include <vector>

#include "meta/cards/shop_product.h"

namespace Tovarin {

// The icons of one product type by amount: a pile grows with the count.
struct ProductInfo {
    struct ValueInfo {
        // Smallest count that shows this icon.
        int count = 0;
        // Sprite id.
        std::string icon;
    };

    ShopProduct::Type type = ShopProduct::Type::SoftCoin;
    // In ascending count order; never empty once loaded.
    std::vector<ValueInfo> valueInfos;

    // The icon of the last entry whose count is at most `count`, else the first entry's icon; empty when
    // there are no entries.
    std::string GetIcon(int count) const;
};

}  // namespace Tovarin
