#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "meta/shop/shop_content.h"
#include "meta/vip/inapp.h"

namespace Tovarin {

// The VIP plans and the ad-paid offers' bundles (content/vip/vip.json), checked at load against the shop's
// bundles; the first fault throws engine::ContentError naming the file and the field.
//
// {"plans": [{"id": "vip_weekly",          // id, or googlePlayID when id is empty; ids unique
//             "googlePlayID": "...", "appStoreID": "...", "localizedPrice": "$4.99",
//             "localizedNameKey": "VIP_Weekly", "subscriptionTimePeriod": "KEY", "timePeriod": "KEY",
//             "periodDays": 7,             // 1 to 366
//             "isSubscribed": false}, ...],
//  "noAdsBundle": "NoAds",   // a shop bundle priced Soft 0, sold behind a video, with one NoAds product
//  "noAdsInapp": {"id": "", "googlePlayID": "...", "appStoreID": "...", "localizedPrice": "",
//                 "localizedNameKey": "..."},
//  "masterBundle": "MasterPack"}           // a shop bundle
struct VipContent {
    static constexpr const char* kFile = "vip.json";

    struct Plan {
        Inapp inapp;
        std::string subscriptionTimePeriod;
        std::string timePeriod;
        int periodDays = 7;
        bool isSubscribed = false;
    };

    std::vector<Plan> plans;
    std::string noAdsBundle;
    Inapp noAdsInapp;
    std::string masterBundle;

    // <content>/vip/vip.json
    static std::filesystem::path DefaultFile();
    static VipContent LoadDefault(const ShopContent& shop);
    static VipContent Parse(std::string_view text, const std::string& source, const ShopContent& shop);

    // Fresh plan assets, in content order.
    std::vector<SubscriptionPtr> MakePlans() const;
};

}  // namespace Tovarin
