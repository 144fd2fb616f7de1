#include "scenes/main_vip.h"

#include <gtest/gtest.h>

#include "battle/army/team_character.h"
#include "battle/flow/game_state_controller.h"
#include "battle/team/speed_up_ability.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/lootbox/loot_box.h"
#include "meta/shop/bundle_info.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/no_ads_shop_panel.h"
#include "meta/vip/no_ads_button.h"
#include "meta/vip/no_ads_popup.h"
#include "meta/vip/un_lock_vip.h"
#include "meta/vip/vip_daily_bonus.h"
#include "meta/vip/vip_daily_bonus_panel.h"
#include "meta/vip/vip_subscription.h"
#include "meta/wallet/bag_ability.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "scenes/testing/main_game.h"
#include "shell/config/config_loader.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

void Press(MainGame& game, const char* page, const char* button) {
    WaitFor(game, page);
    engine::Button* target = FindPageButton(*UIStateController::Instance(), page, button);
    ASSERT_NE(target, nullptr) << page << " has no " << button;
    target->Click();
}

// Long enough for the stand-in SDK to answer a rewarded request.
constexpr int kVideoFrames = 150;

int NoAdsBought() {
    BundleInfoPtr bundle = BundlesManager::Instance()->Find("NoAds");
    return bundle ? bundle->BoughtCount() : -1;
}

// The no-ads offer holds one of the ad lockers (the ad spacing holds another at times).
bool NoAdsLocksTheAds() {
    auto* popup = engine::FindObjectOfType<NoAdsPopup>(true);
    GameStateController* controller = GameStateController::Instance();
    if (!popup || !controller) return false;
    for (const auto& locker : controller->adLockers)
        if (locker.get() == popup) return true;
    return false;
}

TEST(MainVipTest, TheVipUnitIsThereButNoPlanIsSubscribedAsShipped) {
    MainGame game;
    VIPSubscription* vip = VIPSubscription::Instance();
    ASSERT_NE(vip, nullptr);
    EXPECT_FALSE(vip->IsSubscribed());
    EXPECT_NE(vip->GetAbility<VIPDailyBonus>(), nullptr);
    // The battle controls heard of it: the speed-up stays held off without VIP.
    TeamCharacter* team = BattleManager::Instance()->player.get();
    ASSERT_NE(team, nullptr);
    auto* speedUp = team->GetAbility<SpeedUpAbility>();
    ASSERT_NE(speedUp, nullptr);
    EXPECT_EQ(speedUp->Subscription(), static_cast<IVipSubscription*>(vip));
    EXPECT_FALSE(speedUp->IsActive());
    // Without VIP the home page's bonus button is hidden.
    engine::Button* bonus = PageButton("HomePage", kVipBonusButton);
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->gameObject().activeSelf());
}

// The VIP page opens from the home page; with "vipnum" at 4 the VIP-road unlock shows, and one more paid
// video hides it.
TEST(MainVipTest, TheVipRoadUnlockShowsAtFourVideosAndHidesAtFive) {
    MainGame game(false);
    game.settings.SetInt(XanqoSDKManager::kVipNumKey, 4);
    game.Start();
    game.Step(90);
    Press(game, "HomePage", kVipButton);
    WaitFor(game, kVipPage);
    auto* component = engine::FindObjectOfType<UnLockVip>(true);
    ASSERT_NE(component, nullptr);
    engine::GameObject* unlock = &component->gameObject();
    EXPECT_TRUE(unlock->activeInHierarchy());
    EXPECT_EQ(unlock->GetComponent<UnLockVip>()->desTest->text(), UnLockVip::UnlockText(4));
    Press(game, kVipPage, kVipRoadUnlockButton);
    game.Step(kVideoFrames);
    EXPECT_EQ(game.settings.GetInt(XanqoSDKManager::kVipNumKey), 5);
    EXPECT_FALSE(unlock->activeSelf());
}

TEST(MainVipTest, AtFiveVideosTheVipRoadUnlockIsHiddenFromTheStart) {
    MainGame game(false);
    game.settings.SetInt(XanqoSDKManager::kVipNumKey, 5);
    game.Start();
    Press(game, "HomePage", kVipButton);
    WaitFor(game, kVipPage);
    game.Step(2);
    auto* unlock = engine::FindObjectOfType<UnLockVip>(true);
    ASSERT_NE(unlock, nullptr);
    EXPECT_FALSE(unlock->gameObject().activeSelf());
}

// One completed video from the shop's no-ads entry owns no-ads; the interstitial stays available in this
// run and is locked from the next start of the main scene.
TEST(MainVipTest, OneNoAdsVideoOwnsNoAdsAndLocksTheInterstitialFromTheNextStart) {
    int bought = 0;
    {
        MainGame game;
        game.Step(90);
        EXPECT_FALSE(NoAdsLocksTheAds());
        Press(game, "HomePage", kShopButton);
        WaitFor(game, kShopPage);
        game.Step(5);
        auto* entry = engine::FindObjectOfType<UI::NoAdsShopPanel>(true);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->Offer(), nullptr);
        Press(game, kShopPage, kNoAdsShopBuyButton);
        game.Step(kVideoFrames);
        bought = NoAdsBought();
        EXPECT_EQ(bought, 1);
        EXPECT_FALSE(NoAdsLocksTheAds());
        bought = game.settings.GetInt(BundleInfo::kBoughtCountPrefix + std::string("NoAds"));
    }
    MainGame next(false);
    next.settings.SetInt(BundleInfo::kBoughtCountPrefix + std::string("NoAds"), bought);
    next.Start();
    next.Step(2);
    EXPECT_TRUE(NoAdsLocksTheAds());
    EXPECT_FALSE(GameStateController::Instance()->AdsAvailable());
    // A second purchase is refused by the bundle's limit.
    EXPECT_EQ(NoAdsBought(), 1);
}

// From the configured level on the home page offers no-ads; its popup buys it with one video, and then the
// toggle hides.
TEST(MainVipTest, TheHomePageOffersNoAdsFromTheConfiguredLevel) {
    MainGame game;
    game.Step(90);
    engine::Button* open = PageButton("HomePage", kNoAdsButton);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->gameObject().activeSelf());
    // Offline the configuration has no rows, and the toggle stays hidden whatever the level.
    MainGame::Wallet()->SetCurrentLevel(20);
    game.Step(2);
    EXPECT_FALSE(open->gameObject().activeSelf());
    ConfigLoader::Instance()->appConfig.configs.emplace_back();  // MinLevelToShow 7
    MainGame::Wallet()->SetCurrentLevel(6);
    game.Step(2);
    EXPECT_FALSE(open->gameObject().activeSelf());
    MainGame::Wallet()->SetCurrentLevel(7);
    game.Step(2);
    ASSERT_TRUE(open->gameObject().activeSelf());
    Press(game, "HomePage", kNoAdsButton);
    WaitFor(game, kNoAdsPage);
    EXPECT_EQ(engine::FindObjectOfType<NoAdsPopup>(true)->priceText->text(), NoAdsPopup::kPriceText);
    Press(game, kNoAdsPage, kNoAdsBuyButton);
    game.Step(kVideoFrames);
    EXPECT_EQ(NoAdsBought(), 1);
    // The card window shows the purchase meanwhile; the toggle is no longer offered.
    auto* toggle = engine::FindObjectOfType<NoAdsButton>(true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->ShouldShow());
}

// A plan turning subscribed shows the home page's bonus button with its notifier; its page claims the
// bonus into the wallet once and goes back home.
TEST(MainVipTest, AVipPlayerClaimsTheDailyBonusFromTheHomePage) {
    MainGame game;
    HoldCloudClock(game, engine::DateTime(2027, 1, 5, 23, 59, 0, engine::DateTimeKind::Utc));
    VIPSubscription* vip = VIPSubscription::Instance();
    ASSERT_FALSE(vip->subscriptions.empty());
    vip->subscriptions.front()->SetIsSubscribed(true);
    // The boxes and the speed-up heard it too.
    auto* box = engine::FindObjectOfType<LootBox>(true);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsSubscribed());
    EXPECT_TRUE(BattleManager::Instance()->player->GetAbility<SpeedUpAbility>()->IsActive());
    engine::Button* open = PageButton("HomePage", kVipBonusButton);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->gameObject().activeSelf());
    auto* button = open->gameObject().GetComponent<VIPDailyBonusButton>();
    ASSERT_TRUE(button->notifier);
    EXPECT_TRUE(button->notifier->activeSelf());

    BagAbility* wallet = MainGame::Wallet();
    const int soft = wallet->SoftCoin.Value();
    const int hard = wallet->HardCoin.Value();
    Press(game, "HomePage", kVipBonusButton);
    Press(game, kVipBonusPage, kVipClaimButton);
    WaitFor(game, "HomePage");
    EXPECT_EQ(wallet->SoftCoin.Value(), soft + 5000);
    EXPECT_EQ(wallet->HardCoin.Value(), hard + 150);
    EXPECT_FALSE(button->notifier->activeSelf());
    EXPECT_FALSE(vip->GetAbility<VIPDailyBonus>()->HasBonus());
}

}  // namespace
}  // namespace Tovarin::Scenes
