#include "scenes/main_shop.h"

#include <gtest/gtest.h>

#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/new_cards_window.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_pointer.h"
#include "scenes/main_reward_windows.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

// Past the stand-in SDK's answer to a rewarded video.
constexpr int kVideoFrames =
    static_cast<int>(engine::android::StandInSdk::kAnswerDelay / MainGame::kFrame) + 10;

// From the home page to the shop; a gem bundle and a video bundle are bought, each shown in the card
// window whose continue button returns to the shop.
TEST(MainShopTest, BundlesBoughtFromTheShopPageShowInTheCardWindowAndLeadBack) {
    MainGame game;
    WaitFor(game, "HomePage");
    ShopManager* shop = ShopManager::Instance();
    BundlesManager* bundles = BundlesManager::Instance();
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(bundles, nullptr);
    ASSERT_NE(wallet, nullptr);
    ASSERT_NE(shop->adsRewardBundle, nullptr);
    engine::Button* open = PageButton("HomePage", kShopButton);
    ASSERT_NE(open, nullptr);
    open->Click();
    WaitFor(game, kShopPage);

    BundleInfoPtr coins = bundles->Find("SoftCoinsSmall");
    ASSERT_NE(coins, nullptr);
    wallet->HardCoin.SetValue(coins->ChargedPrice());
    const int softBefore = wallet->SoftCoin.Value();
    shop->BuyProduct(coins);
    EXPECT_EQ(wallet->HardCoin.Value(), 0);
    EXPECT_EQ(wallet->SoftCoin.Value(), softBefore + coins->products.front().productCount);
    EXPECT_EQ(game.settings.GetInt("BundleBoughtCountSoftCoinsSmall"), 1);
    WaitFor(game, kNewCardsPage);
    auto* window = engine::FindObjectOfType<NewCardsWindow>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->rewardObjects.size(), 1u);
    engine::Button* claim = PageButton(kNewCardsPage, kNewCardsClaimButton);
    ASSERT_NE(claim, nullptr);
    claim->Click();
    WaitFor(game, kShopPage);

    // A card bundle: the drawn card and the window share one visit, and the shop stays once back.
    BundleInfoPtr troops = bundles->Find("TroopCards");
    ASSERT_NE(troops, nullptr);
    wallet->SoftCoin.SetValue(troops->ChargedPrice());
    shop->BuyProduct(troops);
    EXPECT_EQ(wallet->SoftCoin.Value(), 0);
    WaitFor(game, kNewCardsPage);
    EXPECT_EQ(window->squadCardUIInfos.size(), 2u);
    EXPECT_TRUE(window->rewardObjects.empty());
    claim->Click();
    WaitFor(game, kShopPage);
    game.Step(30);
    EXPECT_EQ(CurrentPage(), kShopPage);

    // The video pays the ad reward bundle once.
    const int softAfterCoins = wallet->SoftCoin.Value();
    shop->BuyProduct(shop->adsRewardBundle);
    game.Step(kVideoFrames);
    EXPECT_EQ(wallet->SoftCoin.Value(),
              softAfterCoins + shop->adsRewardBundle->products.front().productCount);
    EXPECT_EQ(game.settings.GetInt(shop->adsRewardBundle->BoughtCountKey()), 1);
    WaitFor(game, kNewCardsPage);
}

// After a campaign win the result page's x3 asks for the video and, when it pays, adds twice the
// battle's coins once and continues.
TEST(MainShopTest, TheResultPagesTripleRewardPaysTwiceTheCoinsAfterTheVideo) {
    MainGame game;
    ASSERT_TRUE(StartCampaignWar(game));
    auto* result = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(result, nullptr);
    for (int frame = 0; frame < 30 * 600 && !(CurrentPage() == "ResultPage" && result->isAllreadyShown);
         ++frame)
        game.Step();
    ASSERT_EQ(CurrentPage(), "ResultPage") << "the battle did not end";
    ASSERT_TRUE(result->victory) << "the first campaign battle was lost";
    WaitFor(game, "ResultPage");
    engine::Button* triple = PageButton("ResultPage", MainScreens::kTripleRewardButton);
    ASSERT_NE(triple, nullptr);
    ASSERT_TRUE(triple->gameObject().activeInHierarchy());
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    const int before = wallet->SoftCoin.Value();
    ASSERT_GT(result->coinsReward, 0);
    // A double tap asks for two videos; only one pays.
    triple->Click();
    triple->Click();
    EXPECT_EQ(wallet->SoftCoin.Value(), before) << "nothing before the video pays";
    game.Step(kVideoFrames);
    EXPECT_EQ(wallet->SoftCoin.Value(), before + 2 * result->coinsReward);
    EXPECT_NE(CurrentPage(), "ResultPage");
    // The game goes on from the home page: a player's tap there is heard.
    WaitFor(game, "HomePage");
    game.Step(120);
    engine::Button* mine = PageButton("HomePage", "MineButton");
    ASSERT_NE(mine, nullptr);
    PointerGesture tap =
        PointerGesture::Tap(ScreenPointOf(*mine->gameObject().GetComponent<engine::RectTransform>()));
    while (tap.Feed()) game.Step();
    game.Step(30);
    engine::Button* claim = PageButton("HomePage", "ClaimMineButton");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace Tovarin::Scenes
