#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "meta/cards/shop_product.h"
#include "meta/wallet/currency_type.h"

namespace Tovarin {

// One bundle of the shop: one or more products sold together at one price in one currency. Loaded from
// content/shop/bundles.json; the stored purchase counter is keyed by `name`.
struct BundleInfo {
    static constexpr const char* kBoughtCountPrefix = "BundleBoughtCount";
    static constexpr const char* kBonusSuffix = "_bonus";

    // The asset name: the key of the purchase counter and of the "_bonus" setting.
    std::string name;
    // Granted in array order.
    std::vector<ShopProduct> products;
    float salePercent = 0.0f;
    CurrencyType currency = CurrencyType::Soft;
    // The store product id of a Real bundle; never used for buying.
    std::string purchaseProduct;
    bool isNonConsumable = false;
    float price = 0.0f;
    // At most maxBuyCount purchases.
    bool haveMaxCount = false;
    int maxBuyCount = 0;
    bool updateEveryDay = false;
    // Run after every successful purchase of this bundle.
    engine::Event<> onBuy;

    // What is charged: the price truncated toward zero.
    int ChargedPrice() const;
    // "BundleBoughtCount" + name.
    std::string BoughtCountKey() const { return kBoughtCountPrefix + name; }
    std::string BonusKey() const { return name + kBonusSuffix; }
    // The stored purchase counter (0 when never bought).
    int BoughtCount() const;
    // haveMaxCount and the counter has reached maxBuyCount.
    bool IsSoldOut() const;
};

using BundleInfoPtr = std::shared_ptr<BundleInfo>;

}  // namespace Tovarin
