#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad_info.h"
#include "meta/shop/bundle_info.h"
#include "meta/shop/product_info.h"
#include "meta/wallet/currency_info.h"

namespace Tovarin {

class BundlesManager;
class ProductsManager;
class ShopManager;

// The shop's bundles, product icons and currency icons (content/shop/bundles.json). Everything is checked
// at load; the first fault throws engine::ContentError naming the file and the field.
//
// {"currencies": [{"type": "Soft", "icon": "Icon_Coin"}, ...],   // Soft and Hard at least, each once
//  "products": [{"type": "DoubleBuff", "icons": [{"count": 0, "icon": "Icon_X2"}, ...]}, ...],
//                                  // each type once; icons not empty, counts ascending from 0 or more
//  "bundles": [{"name": "CoinsPack", "currency": "Hard", "price": 99.9,
//               "maxBuyCount": 1,          // optional: at most that many purchases (1 or more)
//               "soldBehindVideo": false,  // optional: the shop shows a video before selling it
//               "products": [{"type": "SoftCoin", "count": 500},
//                            {"type": "HeroCard", "count": 2, "rare": 1, "maxRare": 3, "levels": [0, 0]},
//                            {"type": "TroopCard", "squad": "Archer"}]}, ...],
//                                  // names unique; currency Soft, Hard, Real or AdsReward; price from 0 to
//                                  // 1e9 and below 1 only on a Soft bundle sold behind a video; a random
//                                  // card has one level per card; rarities 0 to 3
//  "adsRewardBundle": "VideoCoins"}  // the only AdsReward bundle, with exactly one product
struct ShopContent {
    static constexpr const char* kFile = "bundles.json";
    static constexpr float kMaxPrice = 1e9f;

    struct ProductEntry {
        ShopProduct product;
        // The fixed troop or hero type of a card product; empty for a random card.
        std::string squad;
    };
    struct BundleEntry {
        std::string name;
        CurrencyType currency = CurrencyType::Soft;
        float price = 0.0f;
        bool haveMaxCount = false;
        int maxBuyCount = 0;
        bool soldBehindVideo = false;
        std::vector<ProductEntry> products;
    };

    std::vector<CurrencyInfo> currencies;
    std::vector<ProductInfo> products;
    std::vector<BundleEntry> bundles;
    std::string adsRewardBundle;
    // What errors name: the file, or the source given to Parse.
    std::string source;

    // <content>/shop/bundles.json
    static std::filesystem::path DefaultFile();
    static ShopContent LoadFile(const std::filesystem::path& file);
    static ShopContent LoadDefault();
    static ShopContent Parse(std::string_view text, const std::string& source);

    // New bundle assets, in content order, with the fixed types looked up by name; an unknown name (or a
    // hero where a troop belongs and the reverse) throws engine::ContentError naming the field.
    using FindType = std::function<SquadInfoPtr(std::string_view name)>;
    std::vector<BundleInfoPtr> MakeBundles(const FindType& findType) const;

    // Fills the three managers; `bundles` comes from MakeBundles.
    void ApplyTo(ProductsManager& products) const;
    void ApplyTo(BundlesManager& manager, ShopManager& shop, const std::vector<BundleInfoPtr>& bundles) const;
};

}  // namespace Tovarin
