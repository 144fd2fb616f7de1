/*
 * Parses small JSON documents, built by Document from a plan list and bundle names, against the
 * shop in kShop, and checks the resulting plans or the exact error text. One test loads the
 * shipped shop and VIP files instead.
 */
#include "meta/vip/vip_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

// Each bundle beyond NoAds serves a purpose: PaidNoAds has the wrong price, Coins has no NoAds
// product, Two has a NoAds product plus another, and Video is there for adsRewardBundle. Coins is
// also the default master bundle.
const char* kShop = R"({
  "currencies": [{"type": "Soft", "icon": "C"}, {"type": "Hard", "icon": "G"},
                 {"type": "AdsReward", "icon": "V"}],
  "products": [{"type": "SoftCoin", "icons": [{"count": 0, "icon": "C"}]},
               {"type": "NoAds", "icons": [{"count": 0, "icon": "N"}]}],
  "bundles": [
    {"name": "NoAds", "currency": "Soft", "price": 0, "soldBehindVideo": true, "products": [{"type": "NoAds"}]},
    {"name": "PaidNoAds", "currency": "Hard", "price": 10, "products": [{"type": "NoAds"}]},
    {"name": "Coins", "currency": "Soft", "price": 0, "soldBehindVideo": true,
     "products": [{"type": "SoftCoin", "count": 5}]},
    {"name": "Two", "currency": "Soft", "price": 0, "soldBehindVideo": true,
     "products": [{"type": "NoAds"}, {"type": "SoftCoin", "count": 5}]},
    {"name": "Video", "currency": "AdsReward", "price": 1, "products": [{"type": "SoftCoin", "count": 5}]}],
  "adsRewardBundle": "Video"
})";

const char* kPlan = R"({"id": "week", "googlePlayID": "g", "appStoreID": "a", "localizedPrice": "$1",
  "localizedNameKey": "K", "subscriptionTimePeriod": "T", "timePeriod": "P", "periodDays": 7,
  "isSubscribed": false})";

// Inserts plans as they are, so a caller writes the commas itself: plan + "," + plan gives
// plans[0] and plans[1].
std::string Document(const std::string& plans, const std::string& noAds,
                     const std::string& master = "Coins") {
    return R"({"plans": [)" + plans + R"(], "noAdsBundle": ")" + noAds +
           R"(", "noAdsInapp": {"id": "", "googlePlayID": "n", "appStoreID": "n", "localizedPrice": "",
           "localizedNameKey": "N"}, "masterBundle": ")" +
           master + R"("})";
}

ShopContent Shop() {
    return ShopContent::Parse(kShop, "bundles.json");
}

TEST(VipContentTest, TheShippedContentLoads) {
    const ShopContent shop = ShopContent::LoadDefault();
    const VipContent content = VipContent::LoadDefault(shop);
    ASSERT_FALSE(content.plans.empty());
    // No plan is subscribed as shipped: the player is not VIP.
    for (const SubscriptionPtr& plan : content.MakePlans()) EXPECT_FALSE(plan->IsSubscribed());
    EXPECT_EQ(content.noAdsBundle, "NoAds");
}

TEST(VipContentTest, APlanKeepsItsFieldsAndItsIdFallsBackToGooglePlay) {
    std::string plan = kPlan;
    // The six characters are week with its two quotes, replaced by an empty JSON string, so ID()
    // must come from googlePlayID, "g".
    plan.replace(plan.find(R"("week")"), 6, R"("")");
    const VipContent content = VipContent::Parse(Document(plan, "NoAds"), "vip.json", Shop());
    const std::vector<SubscriptionPtr> plans = content.MakePlans();
    // ASSERT stops the test here on a wrong size, before plans[0] is read.
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0]->ID(), "g");
    EXPECT_EQ(plans[0]->subscriptionPeriod, engine::TimeSpan::FromDays(7));
    EXPECT_EQ(plans[0]->timePeriod, "P");
}

TEST(VipContentTest, FaultsNameTheFileAndTheField) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string plan = kPlan;
    std::string days = plan;
    // Searching for 7 with its comma finds periodDays; only the 7 is replaced, giving 0, just
    // below the range of 1 to 366.
    days.replace(days.find("7,"), 1, "0");
    // Coins and Two pass the price and video checks, so the product check is what refuses them;
    // PaidNoAds is stopped earlier, at its Hard currency.
    const Case cases[] = {
        {Document(plan, "Missing"), "vip.json: noAdsBundle: names no bundle of the shop: Missing"},
        {Document(plan, "PaidNoAds"), "vip.json: noAdsBundle: must name a bundle priced Soft 0"},
        {Document(plan, "Coins"), "vip.json: noAdsBundle: must name a bundle with exactly one NoAds product"},
        {Document(plan, "Two"), "vip.json: noAdsBundle: must name a bundle with exactly one NoAds product"},
        {Document(plan + "," + plan, "NoAds"), "vip.json: plans[1].id: is used by an earlier plan"},
        {Document(days, "NoAds"), "vip.json: plans[0].periodDays: must be from 1 to 366"},
        {Document(plan, "NoAds", "Nothing"), "vip.json: masterBundle: names no bundle of the shop: Nothing"},
    };
    for (const Case& c : cases) {
        try {
            VipContent::Parse(c.text, "vip.json", Shop());
            // Reached only when Parse throws nothing; without it an accepted faulty document would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
}  // namespace Tovarin
