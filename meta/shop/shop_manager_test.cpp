/*
 * Tests the shop's purchase rules with a recording ad facade in place of real videos. Tests that
 * buy something build a fresh ShopWorld, fill the wallet, call BuyProduct, and then compare the
 * balances, the stored counter and the shortage window. A requested video pays only when the test
 * calls PayAll, so the state between the tap and the payout can be checked too. The last test
 * needs no world, since it covers plain calculations.
 */
#include "meta/shop/shop_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/cards/cards_test_fixture.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/product_info.h"
#include "meta/shop/register_meta_shop_types.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin::shop_test {
namespace {

using cards_test::CardsWorld;

// Keeps each rewarded-video request: "softad @" with the action to pay it.
class RecordingAds : public engine::Behaviour, public IAdsFacade {
  public:
    void ShowFullReward(std::string_view) override {}
    void TryShowInterstitial(std::string_view) override {}
    void ShowPlacedReward(std::string_view placement, std::string_view position,
                          std::function<void()> reward) override {
        // An empty position leaves nothing after the sign, hence the expected text "softad @".
        requests.push_back(std::string(placement) + " @" + std::string(position));
        // Kept instead of run, so the reward stays unpaid until PayAll.
        pending.push_back(std::move(reward));
    }
    // The list is swapped out before the loop. An action that asks for another video then adds to
    // `pending` and not to the vector being walked, and a second PayAll cannot pay the same
    // request again.
    void PayAll() {
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& pay : due) pay();
    }
    std::vector<std::string> requests;
    std::vector<std::function<void()>> pending;
};

// Serves any product that is only a type and an amount, double-coin charges included.
ShopProduct Coins(ShopProduct::Type type, int count) {
    ShopProduct product;
    product.type = type;
    product.productCount = count;
    return product;
}

ShopProduct Cards(ShopProduct::Type type, int rare, int maxRare, int count = 1) {
    ShopProduct product;
    product.type = type;
    product.productCount = count;
    product.rare = rare;
    product.maxRare = maxRare;
    // One level entry per card, all zero: a count of 2 gives two entries.
    product.productLevels.assign(static_cast<size_t>(count), 0);
    return product;
}

// A maxBuyCount of 0, the default, builds a bundle without a limit; any positive number switches
// the limit on.
BundleInfoPtr Bundle(const std::string& name, CurrencyType currency, float price,
                     std::vector<ShopProduct> products, int maxBuyCount = 0) {
    auto bundle = std::make_shared<BundleInfo>();
    bundle->name = name;
    bundle->currency = currency;
    bundle->price = price;
    bundle->products = std::move(products);
    bundle->haveMaxCount = maxBuyCount > 0;
    bundle->maxBuyCount = maxBuyCount;
    return bundle;
}

// Types are registered before the card world builds the lifetime tables.
struct ShopTypes {
    // Bases are constructed in the order they are listed, so ShopTypes must stay ahead of
    // CardsWorld in ShopWorld for this to run first.
    ShopTypes() { RegisterMetaShopTypes(); }
};

// The card world with the shop, a recording ad facade and the shortage popup.
struct ShopWorld : ShopTypes, CardsWorld {
    ShopWorld() {
        engine::GameObject* object = engine::GameObject::Create("Shop");
        // The object stays inactive until its references are set. It is then switched on and one
        // frame is stepped, so the tests start with a shop that is already running.
        object->SetActive(false);
        shop = object->AddComponent<ShopManager>();
        bundles = object->AddComponent<BundlesManager>();
        ads = object->AddComponent<RecordingAds>();
        shortage = engine::GameObject::Create("Shortage")->AddComponent<NotEnoughtCurrencyWindow>();
        shop->adsFacade = ads;
        shop->notEnoughtCurrency = shortage;
        // Two products of different currencies, so a test can tell a grant of the first alone from
        // a grant of the whole bundle.
        shop->adsRewardBundle =
            Bundle("VideoCoins", CurrencyType::AdsReward, 1,
                   {Coins(ShopProduct::Type::SoftCoin, 300), Coins(ShopProduct::Type::HardCoin, 9)});
        object->SetActive(true);
        game.Step();
    }
    // Reads the store directly, under the same key the shop writes; a bundle never bought gives 0.
    int Count(const BundleInfo& bundle) const { return settings.GetInt(bundle.BoughtCountKey(), 0); }

    ShopManager* shop = nullptr;
    BundlesManager* bundles = nullptr;
    RecordingAds* ads = nullptr;
    NotEnoughtCurrencyWindow* shortage = nullptr;
};

// The price is charged truncated; a shortage asks for what is missing and changes nothing.
TEST(ShopManagerTest, CoinAndGemBundlesChargeTheTruncatedPriceOrAskForTheShortage) {
    struct Case {
        const char* name;
        CurrencyType currency;
        float price;
        int soft, hard;            // wallet before
        int softAfter, hardAfter;  // wallet after
        int doubleAfter;           // double-coin charges after
        int counter;               // purchase counter after
        int shortage;              // missing amount asked for, -1 when not opened
    };
    // Two kinds of product, so a row passes only if the whole list is granted and not just its
    // first entry.
    const std::vector<ShopProduct> products = {Coins(ShopProduct::Type::SoftCoin, 500),
                                               Coins(ShopProduct::Type::DoubleBuff, 3)};
    // Gems999 charges 99 of 100 gems and leaves 1. Exact spends all 700 coins, then receives 500.
    // OneShort lacks a single coin. GemsShort truncates 10.5 to 10 and, with 4 gems in hand, asks
    // for 6. Store has a Real price and changes nothing.
    const Case cases[] = {
        {"Gems999", CurrencyType::Hard, 99.9f, 0, 100, 500, 1, 3, 1, -1},
        {"Exact", CurrencyType::Soft, 700.0f, 700, 0, 500, 0, 3, 1, -1},
        {"OneShort", CurrencyType::Soft, 700.0f, 699, 0, 699, 0, 0, 0, 1},
        {"GemsShort", CurrencyType::Hard, 10.5f, 0, 4, 0, 4, 0, 0, 6},
        {"Store", CurrencyType::Real, 2.99f, 10, 10, 10, 10, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps balances and the shortage window's values from leaking
        // into the next.
        ShopWorld world;
        world.bag->SoftCoin.SetValue(c.soft);
        world.bag->HardCoin.SetValue(c.hard);
        BundleInfoPtr bundle = Bundle(c.name, c.currency, c.price, products);
        int onBuy = 0;
        bundle->onBuy.Add([&onBuy] { ++onBuy; });
        world.shop->BuyProduct(bundle);
        EXPECT_EQ(world.bag->SoftCoin.Value(), c.softAfter);
        EXPECT_EQ(world.bag->HardCoin.Value(), c.hardAfter);
        EXPECT_EQ(world.bag->DoubleCoin(), c.doubleAfter);
        EXPECT_EQ(world.Count(*bundle), c.counter);
        // The listener must run once per completed purchase and not at all on a refusal, which
        // makes it equal to the counter.
        EXPECT_EQ(onBuy, c.counter);
        EXPECT_EQ(world.ads->requests.size(), 0u);
        if (c.shortage >= 0) {
            EXPECT_EQ(world.shortage->currencyValue, c.shortage);
            EXPECT_EQ(world.shortage->targetCurrency, c.currency);
            EXPECT_FALSE(world.shortage->delay);
        } else {
            // The value is still 0 when the window was not asked to open.
            EXPECT_EQ(world.shortage->currencyValue, 0);
        }
    }
}

// A card product is drawn through the card manager; one that nothing can fill takes no coins.
TEST(ShopManagerTest, CardProductsGrantThroughTheCardManagerAndAnEmptyRangeChargesNothing) {
    ShopWorld world;
    world.bag->SoftCoin.SetValue(1000);
    BundleInfoPtr troops =
        Bundle("Troops", CurrencyType::Soft, 400, {Cards(ShopProduct::Type::TroopCard, 0, 3, 2)});
    world.shop->BuyProduct(troops);
    // 1000 coins less the price of 400; the cards themselves add no coins.
    EXPECT_EQ(world.bag->SoftCoin.Value(), 600);
    EXPECT_EQ(world.Count(*troops), 1);
    ASSERT_EQ(world.window->calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(world.window->calls[0].rfind("SetupGet ", 0), 0u) << world.window->calls[0];
    // Shows that the page name given to the card window reaches its continue button.
    EXPECT_EQ(world.continueButton->openPanelName, ShopManager::kShopPage);

    // The fixture's troop types are all of rarity 0.
    BundleInfoPtr rare =
        Bundle("Rare", CurrencyType::Soft, 400, {Cards(ShopProduct::Type::TroopCard, 3, 3, 1)});
    world.shop->BuyProduct(rare);
    // The range 3 to 3 fits none of the troop types, so CanGrant refuses before Spend is reached
    // and the 600 coins stay.
    EXPECT_EQ(world.bag->SoftCoin.Value(), 600);
    EXPECT_EQ(world.Count(*rare), 0);
    // The refusal is not a shortage: 600 coins would have covered the price of 400.
    EXPECT_EQ(world.shortage->currencyValue, 0);
}

// Whatever ad-paid bundle is pressed, the watched video grants the first product of the ad reward
// bundle and counts that one.
TEST(ShopManagerTest, AWatchedVideoGrantsTheFirstProductOfTheAdRewardBundle) {
    ShopWorld world;
    // Its 50 gems must not turn up in the wallet, since only the reward bundle is paid out.
    BundleInfoPtr pressed =
        Bundle("OtherVideo", CurrencyType::AdsReward, 1, {Coins(ShopProduct::Type::HardCoin, 50)});
    int onBuy = 0;
    // Listens on the reward bundle, because that is the one whose onBuy runs after a video.
    world.shop->adsRewardBundle->onBuy.Add([&onBuy] { ++onBuy; });
    world.shop->BuyProduct(pressed);
    ASSERT_EQ(world.ads->requests, std::vector<std::string>{"softad @"});
    EXPECT_EQ(world.bag->SoftCoin.Value(), 0) << "nothing before the video pays";
    world.ads->PayAll();
    EXPECT_EQ(world.bag->SoftCoin.Value(), 300);
    EXPECT_EQ(world.bag->HardCoin.Value(), 0) << "only the first product";
    EXPECT_EQ(world.Count(*world.shop->adsRewardBundle), 1);
    EXPECT_EQ(world.Count(*pressed), 0);
    EXPECT_EQ(onBuy, 1);
}

// The limit holds on every path: a sold-out bundle is neither charged nor asks for a video, and a video
// that pays after the limit was reached grants nothing.
TEST(ShopManagerTest, TheBuyLimitHoldsBeforeChargingAndWhenTheVideoPays) {
    ShopWorld world;
    world.bag->HardCoin.SetValue(100);
    BundleInfoPtr once = Bundle("Once", CurrencyType::Hard, 10, {Coins(ShopProduct::Type::SoftCoin, 100)}, 1);
    world.shop->BuyProduct(once);
    // The second purchase is refused at the limit of 1, so only 10 of the 100 gems are spent.
    world.shop->BuyProduct(once);
    EXPECT_EQ(world.bag->HardCoin.Value(), 90);
    EXPECT_EQ(world.bag->SoftCoin.Value(), 100);
    EXPECT_EQ(world.Count(*once), 1);

    BundleInfo& video = *world.shop->adsRewardBundle;
    video.haveMaxCount = true;
    video.maxBuyCount = 1;
    // Two taps before the first video ends: both ask, only the first payment counts.
    world.shop->BuyProduct(world.shop->adsRewardBundle);
    world.shop->BuyProduct(world.shop->adsRewardBundle);
    EXPECT_EQ(world.ads->requests.size(), 2u);
    world.ads->PayAll();
    // 100 coins from the first bundle plus a single payout of 300; paying both videos would give
    // 700.
    EXPECT_EQ(world.bag->SoftCoin.Value(), 400);
    EXPECT_EQ(world.Count(video), 1);
    // Sold out: no more videos are asked for.
    world.shop->BuyProduct(world.shop->adsRewardBundle);
    // Still the two requests from before, so the third tap was stopped ahead of the facade.
    EXPECT_EQ(world.ads->requests.size(), 2u);
}

// The hero-card bundles whose range holds the hero's rarity, coins first.
TEST(ShopManagerTest, FindNearestProductKeepsHeroRangesHoldingTheRarityInCurrencyOrder) {
    ShopWorld world;
    BundleInfoPtr hardExact =
        Bundle("HardExact", CurrencyType::Hard, 50, {Cards(ShopProduct::Type::HeroCard, 2, 2)});
    BundleInfoPtr low = Bundle("Low", CurrencyType::Soft, 50, {Cards(ShopProduct::Type::HeroCard, 0, 1)});
    BundleInfoPtr troops =
        Bundle("Troops", CurrencyType::Soft, 50, {Cards(ShopProduct::Type::TroopCard, 0, 3)});
    BundleInfoPtr video =
        Bundle("Video", CurrencyType::AdsReward, 1, {Cards(ShopProduct::Type::HeroCard, 2, 3)});
    BundleInfoPtr softWide =
        Bundle("SoftWide", CurrencyType::Soft, 50,
               {Coins(ShopProduct::Type::SoftCoin, 5), Cards(ShopProduct::Type::HeroCard, 1, 3)});
    BundleInfoPtr hardLater =
        Bundle("HardLater", CurrencyType::Hard, 50, {Cards(ShopProduct::Type::HeroCard, 0, 3)});
    // For a hero of rarity 2, Low drops out because its range ends at 1, and Troops because it
    // holds no hero card. SoftWide stays: one matching card among other products is enough.
    world.bundles->bundles = {hardExact, low, troops, video, softWide, hardLater};
    SquadInfoPtr hero = world.game.wizard;
    // `hero` points to the same squad, so the rarity set here is the one the search sees.
    world.game.wizard->rare = 2;
    std::vector<std::string> names;
    for (const BundleInfoPtr& bundle : world.shop->FindNearestProduct(hero)) names.push_back(bundle->name);
    // HardExact stands before HardLater as in the list, which shows that the sort keeps the order
    // within a currency.
    EXPECT_EQ(names, (std::vector<std::string>{"SoftWide", "HardExact", "HardLater", "Video"}));
}

TEST(ShopManagerTest, IconsPickTheLastThresholdReachedAndTheBonusFollowsTheRates) {
    ProductInfo info;
    info.valueInfos = {{0, "a"}, {100, "b"}, {1000, "c"}};
    // 250 has reached the thresholds 0 and 100 but not 1000, so the second icon is used. A value
    // equal to a threshold counts as reached, and one below them all falls back to the first icon.
    EXPECT_EQ(info.GetIcon(250), "b");
    EXPECT_EQ(info.GetIcon(1000), "c");
    EXPECT_EQ(info.GetIcon(-5), "a");
    info.valueInfos = {{10, "only"}};
    EXPECT_EQ(info.GetIcon(3), "only");
    // 1000 coins for 10, 6000 for 50: 20 % more than the base rate.
    EXPECT_FLOAT_EQ(ShopManager::GetBonusPercentage(10, 1000, 50, 6000), 20.0f);
}

}  // namespace
}  // namespace Tovarin::shop_test
