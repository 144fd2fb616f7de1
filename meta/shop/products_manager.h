#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "meta/shop/product_info.h"
#include "meta/wallet/currency_info.h"

namespace Tovarin {

// The product and currency icons of the shop screens and the reward window.
class ProductsManager : public engine::Behaviour {
  public:
    // The manager in the loaded scenes, found by type and kept for the current game.
    static ProductsManager* Instance();

    std::vector<ProductInfo> productInfos;
    std::vector<CurrencyInfo> currencyInfos;

    // The first entry of that type in list order, or null.
    const ProductInfo* GetProductInfoByType(ShopProduct::Type type) const;
    const CurrencyInfo* GetCurrencyInfoByType(CurrencyType type) const;
};

}  // namespace Tovarin
