#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "meta/shop/shop_content.h"

namespace Tovarin {

// The timed squad offers and the bundle changers (content/shop/offers.json). Checked at load; the first
// fault throws engine::ContentError naming the file and the field.
//
// {"switchers": [{"name": "SquadOffers",        // "LastRewardTime_" + name is shared with the loot boxes:
//                                               // names differ from each other and from every box name
//                 "period": [25, 0, 0],         // hours, minutes, seconds: whole, 0 or more, above 0 in all
//                 "offers": ["SquadOfferRare"]}],  // bundles whose first product is a random troop card of
//                                               // one rarity (rare == maxRare)
//  "changers": [{"original": "RecruitOffer", "target": "RecruitOfferBonus", "timesToChange": 3,
//                "text": "Shop_TimesLeft_Name"}]}  // the target has the original's currency and truncated
//                                               // price: the tile keeps the original's texts
// No bundle backs two offers (squad offers and both bundles of every changer together).
struct OffersContent {
    static constexpr const char* kFile = "offers.json";
    // Ten years: a longer period is a typing fault.
    static constexpr int kMaxPeriodSeconds = 10 * 365 * 24 * 3600;

    struct Switcher {
        std::string name;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        std::vector<std::string> offers;
    };
    struct Changer {
        std::string original;
        std::string target;
        int timesToChange = 1;
        std::string text;
    };

    std::vector<Switcher> switchers;
    std::vector<Changer> changers;
    std::string source;

    static std::filesystem::path DefaultFile();
    // The default file checked against `shop` and the default box names.
    static OffersContent LoadDefault(const ShopContent& shop);
    // Reads and checks the text against the shop's bundles and the loot boxes' names.
    static OffersContent Parse(std::string_view text, const std::string& source, const ShopContent& shop,
                               const std::vector<std::string>& boxNames);

    // The "boxName" of every box in the loot boxes' file (content/shop/boxes.json); none without the file.
    static std::vector<std::string> BoxNamesIn(const std::filesystem::path& boxesFile);
    static std::vector<std::string> DefaultBoxNames();
};

}  // namespace Tovarin
