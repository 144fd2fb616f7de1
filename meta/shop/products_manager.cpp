/*
 * Finds the scene's manager and answers icon lookups by scanning its two short lists.
 */
#include "meta/shop/products_manager.h"

#include "engine/core/scene.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

ProductsManager* ProductsManager::Instance() {
    using Registry = engine::PlayerRegistry<ProductsManager>;
    if (ProductsManager* cached = Registry::Get()) return cached;
    // A search that finds nothing stores null, which the check above takes as a miss, so the next
    // call searches again.
    ProductsManager* found = engine::FindObjectOfType<ProductsManager>();
    Registry::Set(found);
    return found;
}

// The result points into productInfos itself and holds only while that list is unchanged.
const ProductInfo* ProductsManager::GetProductInfoByType(ShopProduct::Type type) const {
    for (const ProductInfo& info : productInfos)
        if (info.type == type) return &info;
    return nullptr;
}

const CurrencyInfo* ProductsManager::GetCurrencyInfoByType(CurrencyType type) const {
    for (const CurrencyInfo& info : currencyInfos)
        if (info.type == type) return &info;
    return nullptr;
}

}  // namespace Tovarin
