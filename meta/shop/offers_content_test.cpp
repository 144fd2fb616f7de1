/*
 * Tests the offers parser against a small shop held in memory: one valid document first, then a
 * table of faulty ones whose error must name both the source and the field. The last test loads
 * the default content files instead, so it fails when those break a rule.
 */
#include "meta/shop/offers_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

// The bundles are built to differ in one respect at a time. OfferA is a valid squad offer, while
// Wide spans rarities 0 to 2. Base and Bonus both truncate to 99, Dear costs 100, and Gems costs
// 99 but in the other currency.
const char* const kShop = R"({
  "currencies": [{"type": "Soft", "icon": "C"}, {"type": "Hard", "icon": "G"}],
  "products": [],
  "bundles": [
    {"name": "Ads", "currency": "AdsReward", "price": 1, "products": [{"type": "SoftCoin", "count": 1}]},
    {"name": "OfferA", "currency": "Soft", "price": 100,
     "products": [{"type": "TroopCard", "count": 1, "rare": 1, "maxRare": 1, "levels": [0]}]},
    {"name": "Wide", "currency": "Soft", "price": 100,
     "products": [{"type": "TroopCard", "count": 1, "rare": 0, "maxRare": 2, "levels": [0]}]},
    {"name": "Base", "currency": "Soft", "price": 99.9, "products": [{"type": "SoftCoin", "count": 1}]},
    {"name": "Bonus", "currency": "Soft", "price": 99.2, "products": [{"type": "SoftCoin", "count": 3}]},
    {"name": "Dear", "currency": "Soft", "price": 100, "products": [{"type": "SoftCoin", "count": 3}]},
    {"name": "Gems", "currency": "Hard", "price": 99, "products": [{"type": "SoftCoin", "count": 3}]}],
  "adsRewardBundle": "Ads"})";

// Each argument is pasted between the array's brackets: an empty string gives an empty array, and
// several entries must bring their own commas.
std::string Offers(const std::string& switcher, const std::string& changer) {
    return R"({"switchers": [)" + switcher + R"(], "changers": [)" + changer + "]}";
}

TEST(OffersContentTest, FaultsNameTheFileAndTheField) {
    const ShopContent shop = ShopContent::Parse(kShop, "bundles.json");
    const std::string good = R"({"name": "S", "period": [25, 0, 0], "offers": ["OfferA"]})";
    const std::string changer = R"({"original": "Base", "target": "Bonus", "timesToChange": 3, "text": "T"})";
    // "TroopBox" stands in the loot box list here and in every case below, so only a switcher of
    // that name clashes.
    const OffersContent content =
        OffersContent::Parse(Offers(good, changer), "offers.json", shop, {"TroopBox"});
    ASSERT_EQ(content.switchers.size(), 1u);
    EXPECT_EQ(content.switchers[0].hours, 25);
    ASSERT_EQ(content.changers.size(), 1u) << "99.9 and 99.2 both charge 99";

    // `field` is the path as the reader builds it, with indexes from 0: switchers[0].period[1] is
    // the minutes part of the first switcher.
    struct Case {
        const char* name;
        std::string text;
        const char* field;
    };
    // Cases that reuse `good` put their fault in a later entry, which shows that state carries
    // over: in TwoOffersOneBundle the switcher has already claimed OfferA when the changer asks
    // for it. OtherPrice sets 99 against 100 in one currency, and OtherCurrency sets 99 against 99
    // in two.
    const Case cases[] = {
        {"ZeroPeriod", Offers(R"({"name": "S", "period": [0, 0, 0], "offers": ["OfferA"]})", ""),
         "switchers[0].period"},
        {"NegativePart", Offers(R"({"name": "S", "period": [1, -1, 0], "offers": ["OfferA"]})", ""),
         "switchers[0].period[1]"},
        {"BoxName", Offers(R"({"name": "TroopBox", "period": [1, 0, 0], "offers": ["OfferA"]})", ""),
         "switchers[0].name"},
        {"NoOffers", Offers(good + R"(, {"name": "S", "period": [1, 0, 0], "offers": []})", ""),
         "switchers[1].offers"},
        {"SameName",
         Offers(R"({"name": "S", "period": [1, 0, 0], "offers": ["OfferA"]}, )"
                R"({"name": "S", "period": [1, 0, 0], "offers": ["Wide"]})",
                ""),
         "switchers[1].offers[0]"},
        {"TwoOffersOneBundle",
         Offers(good, R"({"original": "OfferA", "target": "Dear", "timesToChange": 3, "text": "T"})"),
         "changers[0].original"},
        {"RangeOfRarities", Offers(R"({"name": "S", "period": [1, 0, 0], "offers": ["Wide"]})", ""),
         "switchers[0].offers[0]"},
        {"UnknownBundle", Offers(R"({"name": "S", "period": [1, 0, 0], "offers": ["Nope"]})", ""),
         "switchers[0].offers[0]"},
        {"OtherPrice",
         Offers(good, R"({"original": "Base", "target": "Dear", "timesToChange": 3, "text": "T"})"),
         "changers[0].target"},
        {"OtherCurrency",
         Offers(good, R"({"original": "Base", "target": "Gems", "timesToChange": 3, "text": "T"})"),
         "changers[0].target"},
        {"NoTimes",
         Offers(good, R"({"original": "Base", "target": "Bonus", "timesToChange": 0, "text": "T"})"),
         "changers[0].timesToChange"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure reported inside the loop body.
        SCOPED_TRACE(c.name);
        try {
            OffersContent::Parse(c.text, "offers.json", shop, {"TroopBox"});
            // Reached only if Parse returns. Without it an accepted document would pass unnoticed,
            // since the expectations sit in the catch block.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("offers.json"), std::string::npos) << message;
            // A substring search, so the wording around the field may change freely.
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
}

TEST(OffersContentTest, TheGameContentLoads) {
    // Loading is the main check here, as a fault in the content throws and fails the test.
    const OffersContent content = OffersContent::LoadDefault(ShopContent::LoadDefault());
    EXPECT_FALSE(content.switchers.empty());
}

}  // namespace
}  // namespace Tovarin
