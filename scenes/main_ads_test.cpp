#include "scenes/main_ads.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/flow/game_state_controller.h"
#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "meta/battlefield/result_page.h"
#include "publisher/ads/ad_wrapper.h"
#include "publisher/ads/ads_delayer.h"
#include "publisher/ads/ads_facade.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/config/config_loader.h"

namespace Tovarin::Scenes {
namespace {

bool Holds(const GameStateController& controller, const AdsDelayer* delayer) {
    for (const auto& locker : controller.adLockers)
        if (locker.get() == delayer) return true;
    return false;
}

// After a campaign battle the result page asks for the full-screen video, and its continue button asks
// for the after-battle interstitial only once the ad spacing allows it, which starts the spacing again.
TEST(MainAdsTest, TheResultPageAsksForItsVideosWithTheAdSpacing) {
    MainGame game;
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    ASSERT_NE(sdk, nullptr);
    XanqoSDKManager* bridge = XanqoSDKManager::Instance();
    ASSERT_NE(bridge, nullptr);
    // The full-screen wait is over, and the interstitial is shown from the first level on.
    bridge->currentTime = bridge->FullCdTime;
    ConfigLoader* loader = ConfigLoader::Instance();
    ASSERT_NE(loader, nullptr);
    AppConfigData row;
    row.AdsDelay = AdsDelayer::kDefaultAdsDelay;
    row.MinLevelToShow = 0;
    loader->appConfig.configs = {row};

    GameStateController* controller = GameStateController::Instance();
    auto* delayer = engine::FindObjectOfType<AdsDelayer>(true);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(delayer, nullptr);
    EXPECT_EQ(delayer->Controller(), controller);
    EXPECT_TRUE(Holds(*controller, delayer));
    auto* ads = dynamic_cast<AdWrapperAndroidIOS*>(AdWrapper::Instanse());
    ASSERT_NE(ads, nullptr);

    ASSERT_TRUE(StartCampaignWar(game));
    ResultPage* result = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(result, nullptr);
    for (int frame = 0; frame < 30 * 600 && !(CurrentPage() == "ResultPage" && result->isAllreadyShown);
         ++frame)
        game.Step();
    ASSERT_EQ(CurrentPage(), "ResultPage") << "the battle did not end";
    EXPECT_EQ(sdk->CallCount("fullRewardAd"), 1);

    // The spacing from the start still holds: the continue button's request shows nothing yet.
    ASSERT_FALSE(controller->AdsAvailable()) << "the battle outlasted the ad spacing";
    result->CallAds();
    EXPECT_EQ(ads->lastPlacement, "");
    // It lets go once the delay of real time is over.
    const int delayFrames = static_cast<int>(AdsDelayer::kDefaultAdsDelay / MainGame::kFrame) + 2;
    for (int frame = 0; frame < delayFrames && !controller->AdsAvailable(); ++frame) game.Step();
    ASSERT_TRUE(controller->AdsAvailable());

    WaitFor(game, "ResultPage");
    engine::Button* proceed = PageButton("ResultPage", MainScreens::kContinueButton);
    ASSERT_NE(proceed, nullptr);
    proceed->Click();
    EXPECT_EQ(ads->lastPlacement, "AfterButtle");
    EXPECT_TRUE(Holds(*controller, delayer));
    EXPECT_EQ(delayer->currentDelay, delayer->adsDelay);
    game.Step(30);
    EXPECT_FALSE(controller->AdsAvailable());
}

// A placed rewarded video is registered with the ad facade and asked of the bridge; when both report it
// (a mediation network and the SDK answering twice) it still pays once.
TEST(MainAdsTest, APlacedRewardPaysOnceWhateverReportsIt) {
    MainGame game;
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    ASSERT_NE(sdk, nullptr);
    auto* facade = engine::FindObjectOfType<AdsFacade>(true);
    auto* ads = dynamic_cast<AdWrapperAndroidIOS*>(AdWrapper::Instanse());
    ASSERT_NE(facade, nullptr);
    ASSERT_NE(ads, nullptr);
    sdk->Script({engine::android::StandInSdk::AnswerKind::Twice, engine::android::StandInSdk::kAnswerDelay});
    int paid = 0;
    facade->ShowPlacedReward(AdPlacements::kSoftAd, "", [&paid] { ++paid; });
    EXPECT_EQ(ads->lastPlacement, AdPlacements::kSoftAd);
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 1);
    game.Step(static_cast<int>(engine::android::StandInSdk::kAnswerDelay / MainGame::kFrame) + 5);
    EXPECT_EQ(paid, 1);
    ASSERT_TRUE(ads->_callbackSuccess);
    ads->_callbackSuccess(AdPlacements::kSoftAd);
    game.Step(60);
    EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace Tovarin::Scenes
