/*
 * Checks that the authored shop file loads and that small in-memory documents fail with the right
 * message. Parse is tested by swapping one piece of text in a valid document, MakeBundles by
 * lookups that return the right type, the wrong kind or nothing. Whole messages are compared, so
 * rewording an error or changing how a field path is built means updating the expected strings.
 */
#include "meta/shop/shop_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/content_reader.h"

namespace Tovarin {
namespace {

// Reads the real content folder, so an edit to the authored file can break this test. A product
// with a fixed squad would do so, as the null lookup cannot resolve it.
TEST(ShopContent, TheAuthoredFileLoadsWithItsAdRewardBundle) {
    ShopContent content = ShopContent::LoadDefault();
    // Stops the test here, because front() below is undefined on an empty vector.
    ASSERT_FALSE(content.bundles.empty());
    int adsPriced = 0;
    for (const ShopContent::BundleEntry& bundle : content.bundles)
        if (bundle.currency == CurrencyType::AdsReward) ++adsPriced;
    EXPECT_EQ(adsPriced, 1);
    // Random cards only: no type needs looking up.
    std::vector<BundleInfoPtr> bundles = content.MakeBundles(nullptr);
    ASSERT_EQ(bundles.size(), content.bundles.size());
    EXPECT_EQ(bundles.front()->name, content.bundles.front().name);
}

TEST(ShopContent, BrokenCopiesFailNamingTheField) {
    const std::string good = R"({
      "currencies": [{"type": "Soft", "icon": "C"}, {"type": "Hard", "icon": "G"}],
      "products": [{"type": "DoubleBuff", "icons": [{"count": 0, "icon": "A"}, {"count": 5, "icon": "B"}]}],
      "bundles": [
        {"name": "Video", "currency": "AdsReward", "price": 1, "products": [{"type": "SoftCoin", "count": 300}]},
        {"name": "Free", "currency": "Soft", "price": 0, "soldBehindVideo": true,
         "products": [{"type": "HardCoin", "count": 5}]},
        {"name": "Cards", "currency": "Hard", "price": 99.9, "maxBuyCount": 2,
         "products": [{"type": "HeroCard", "count": 2, "rare": 1, "maxRare": 3, "levels": [0, 1]},
                      {"type": "NoAds"}]}],
      "adsRewardBundle": "Video"})";
    // Proves the unedited text valid, so that a failure in a case comes from its own edit.
    ASSERT_NO_THROW(ShopContent::Parse(good, "bundles.json"));
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // The reported field is not always the edited one. Removing soldBehindVideo from Free is
    // reported on its price, since 0 is then below 1 without the exemption. Naming Free as the ad
    // reward bundle is reported on bundles[0], because the check meets Video, still priced
    // AdsReward, first.
    const std::vector<Case> cases = {
        {"\"price\": 99.9", "\"price\": -1", "bundles.json: bundles[2].price: must not be negative"},
        {"\"price\": 99.9", "\"price\": 0.5",
         "bundles.json: bundles[2].price: below 1 only on a Soft bundle sold behind a video"},
        {"\"soldBehindVideo\": true,", "",
         "bundles.json: bundles[1].price: below 1 only on a Soft bundle sold behind a video"},
        {"\"currency\": \"Hard\"", "\"currency\": \"AdsReward\"",
         "bundles.json: bundles[2].currency: only the ad reward bundle \"Video\" is priced AdsReward"},
        {"\"count\": 300}", "\"count\": 300}, {\"type\": \"HardCoin\", \"count\": 1}",
         "bundles.json: adsRewardBundle: the ad reward bundle must have exactly one product"},
        {"\"adsRewardBundle\": \"Video\"", "\"adsRewardBundle\": \"Free\"",
         "bundles.json: bundles[0].currency: only the ad reward bundle \"Free\" is priced AdsReward"},
        {"\"adsRewardBundle\": \"Video\"", "\"adsRewardBundle\": \"Nothing\"",
         "bundles.json: adsRewardBundle: no bundle \"Nothing\""},
        {"\"levels\": [0, 1]", "\"levels\": [0]",
         "bundles.json: bundles[2].products[0].levels: must have one level per card (2)"},
        {"\"maxRare\": 3", "\"maxRare\": 0",
         "bundles.json: bundles[2].products[0].maxRare: must not be below rare"},
        {"\"maxBuyCount\": 2", "\"maxBuyCount\": 0",
         "bundles.json: bundles[2].maxBuyCount: must be from 1 to 1000000000"},
        {"\"name\": \"Free\"", "\"name\": \"Video\"",
         "bundles.json: bundles[1].name: is used twice: \"Video\""},
        {"{\"count\": 5, \"icon\": \"B\"}", "{\"count\": 0, \"icon\": \"B\"}",
         "bundles.json: products[0].icons[1].count: must be above the count before it"},
        {"{\"type\": \"Hard\", \"icon\": \"G\"}", "{\"type\": \"Real\", \"icon\": \"G\"}",
         "bundles.json: currencies: has no Hard icon"},
        {"{\"type\": \"NoAds\"}", "{\"type\": \"NoAds\", \"count\": 1}",
         "bundles.json: bundles[2].products[1].count: unknown field for NoAds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string text = good;
        // Only the first match is replaced, so the text in a case must occur first at the place it
        // means to break.
        size_t at = text.find(c.from);
        // Catches a case whose text no longer occurs in the valid document; replace would throw
        // out_of_range at npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            ShopContent::Parse(text, "bundles.json");
            // Reached only when Parse accepts the broken text; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(ShopContent, AFixedCardTypeIsLookedUpAndAWrongKindIsNamed) {
    const std::string text = R"({
      "currencies": [{"type": "Soft", "icon": "C"}, {"type": "Hard", "icon": "G"}],
      "products": [],
      "bundles": [
        {"name": "Video", "currency": "AdsReward", "price": 1, "products": [{"type": "SoftCoin", "count": 300}]},
        {"name": "Hero", "currency": "Hard", "price": 10, "products": [{"type": "HeroCard", "squad": "Wizard"}]}],
      "adsRewardBundle": "Video"})";
    ShopContent content = ShopContent::Parse(text, "bundles.json");
    auto wizard = std::make_shared<SquadInfo>("Wizard");
    auto archer = std::make_shared<SquadInfo>("Archer");
    // The spell sets this type apart from archer: wizard passes as a hero below, while archer is
    // reported as a troop.
    wizard->spells.emplace_back();
    // Only the Wizard product reaches this lookup; the coin product has no squad name and skips
    // it.
    std::vector<BundleInfoPtr> bundles = content.MakeBundles(
        [&](std::string_view name) -> SquadInfoPtr { return name == "Wizard" ? wizard : nullptr; });
    ASSERT_EQ(bundles.size(), 2u);
    EXPECT_EQ(bundles[1]->products[0].squadInfo, wizard);
    // The content gives no count for a fixed card; the 1 comes from ReadProduct.
    EXPECT_EQ(bundles[1]->products[0].productCount, 1);
    try {
        // Returns archer whatever the name, yet the message quotes Wizard, because it uses the
        // name from the content and not that of the type found.
        content.MakeBundles([&](std::string_view) -> SquadInfoPtr { return archer; });
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "bundles.json: bundles[1].products[0].squad: \"Wizard\" is a troop, not a hero");
    }
    try {
        content.MakeBundles([](std::string_view) -> SquadInfoPtr { return nullptr; });
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "bundles.json: bundles[1].products[0].squad: no troop or hero type \"Wizard\"");
    }
}

}  // namespace
}  // namespace Tovarin
