/*
 * Checks when the delayer holds its locker on a GameStateController and when it lets go. The
 * fixture builds a running game, and each test adds a controller and a delayer, then steps one
 * frame so that the two are connected before anything is asserted. Tests write currentDelay
 * directly to skip or restart the wait. The frame sizes 0.25 and 0.5 are exact in binary, so the
 * countdown reaches 0 without rounding error and the boundary can be tested to the frame.
 */
#include "publisher/ads/ads_delayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/flow/game_state_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "publisher/ads/ad_wrapper.h"
#include "publisher/ads/register_ads_types.h"
#include "shell/config/config_loader.h"

namespace Tovarin {
namespace {

class AdsDelayerTest : public ::testing::Test {
  protected:
    // Done before a test makes its delayer, because the delayer learns of controllers through the
    // registered lifetime types. It runs for every test, which repeated registration allows.
    AdsDelayerTest() { RegisterPublisherAdsTypes(); }

    engine::CapturingLogSink log;
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope{settings};
    // Declared last and so destroyed first: the game ends while the settings scope and the log
    // sink still exist.
    std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();

    GameStateController* MakeController() {
        return engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
    }
    AdsDelayer* MakeDelayer() { return engine::GameObject::Create("AdsDelayer")->AddComponent<AdsDelayer>(); }
    // Looks for this very delayer by address, where AdsAvailable tells only whether ads are free
    // on the controller as a whole.
    static bool Holds(const GameStateController* controller, const AdsDelayer* delayer) {
        for (const auto& locker : controller->adLockers)
            if (locker.get() == delayer) return true;
        return false;
    }
    // Frames of a size the engine accepts (it caps a frame at a third of a second).
    void Step(int frames, float dt = 0.25f) { player->StepFrames(frames, dt); }
};

// 110 s in frames of 0.5 s: after 220 steps the time left is exactly 0 and the locker is still held; it
// goes on the 221st. The delayer's own step is driven, as the engine does not take half-second frames.
TEST_F(AdsDelayerTest, TheStartLockerGoesOnTheFrameTheDelayDropsBelowZero) {
    GameStateController* controller = MakeController();
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    ASSERT_EQ(delayer->Controller(), controller);
    ASSERT_TRUE(Holds(controller, delayer));
    // The connecting frame has already taken its share of the delay, so the clock is set back to
    // the full 110 s before counting.
    delayer->currentDelay = delayer->adsDelay;
    for (int frame = 1; frame <= 220; ++frame) delayer->Step(0.5f);
    EXPECT_EQ(delayer->currentDelay, 0.0f);
    // The two answers differ at exactly 0: the delayer counts the delay as over, but the locker is
    // removed only below 0.
    EXPECT_TRUE(delayer->AdsAvalible());
    EXPECT_FALSE(controller->AdsAvailable());
    delayer->Step(0.5f);
    EXPECT_TRUE(controller->AdsAvailable());
}

// The same boundary through the running game, in frames of 0.25 s: 440 bring the delay to 0.
TEST_F(AdsDelayerTest, TheRunningGameReleasesTheLockerAfterTheDelayOfRealTime) {
    GameStateController* controller = MakeController();
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    ASSERT_FALSE(controller->AdsAvailable());
    // The first frame's step already ran; set the clock back to a full delay.
    delayer->currentDelay = delayer->adsDelay;
    Step(440);
    EXPECT_FALSE(controller->AdsAvailable());
    Step(1);
    EXPECT_TRUE(controller->AdsAvailable());
}

TEST_F(AdsDelayerTest, AnyReportTakesTheLockerAgainForTheWholeDelay) {
    GameStateController* controller = MakeController();
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    // From 0, one frame of 0.25 s takes the time left to -0.25, which releases the start locker
    // without waiting out the delay.
    delayer->currentDelay = 0;
    Step(1);
    ASSERT_TRUE(controller->AdsAvailable());
    IAdWrapper* ads = AdWrapper::Instanse();
    ASSERT_NE(ads, nullptr);
    struct Case {
        const char* name;
        std::function<void()> report;
    };
    // The last two cases report an ad that was not shown. The delayer ignores that flag, so they
    // start the full delay just as a shown ad does.
    const std::vector<Case> cases = {
        {"after-battle interstitial", [ads] { ads->TryShowInterstitial("AfterButtle"); }},
        {"rewarded report, not shown", [ads] { ads->OnShowRewardedAd().Invoke(false, "canceled"); }},
        {"interstitial report, not shown", [ads] { ads->OnShowInterstitial().Invoke(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        EXPECT_FALSE(controller->AdsAvailable());
        EXPECT_EQ(delayer->currentDelay, delayer->adsDelay);
        // Held once, however often it is reported.
        c.report();
        EXPECT_EQ(controller->adLockers.size(), 1u);
        // 110 / 0.25 gives 440 frames, which end at exactly 0 with the locker held; the one after
        // releases it. Each case therefore leaves ads available for the next.
        Step(static_cast<int>(delayer->adsDelay / 0.25f));
        EXPECT_FALSE(controller->AdsAvailable());
        Step(1);
        EXPECT_TRUE(controller->AdsAvailable());
    }
}

// The loader must have its row before the controller starts, since the delay is read once, when
// the delayer is told of the controller.
TEST_F(AdsDelayerTest, TheConfiguredDelaySetsTheStartLockerToo) {
    auto* loader = engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
    AppConfigData row;
    row.AdsDelay = 30;
    loader->appConfig.configs = {row};
    GameStateController* controller = MakeController();
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    EXPECT_EQ(delayer->adsDelay, 30.0f);
    // 30 s are 120 frames of 0.25 s. The connecting frame was the first, so 119 more reach exactly
    // 0 and the next one releases the locker.
    Step(static_cast<int>(30 / 0.25f) - 1);
    EXPECT_FALSE(controller->AdsAvailable());
    Step(1);
    EXPECT_TRUE(controller->AdsAvailable());
}

// A report before the controller is known, and one after it was disposed, touch no controller.
TEST_F(AdsDelayerTest, ReportsWithoutALiveControllerAreSafe) {
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    ASSERT_EQ(delayer->Controller(), nullptr);
    AdWrapper::Instanse()->TryShowInterstitial("AfterButtle");
    // The clock restarts even with no controller to lock; only the locker is left out.
    EXPECT_EQ(delayer->currentDelay, delayer->adsDelay);
    Step(2);

    GameStateController* controller = MakeController();
    Step(1);
    ASSERT_EQ(delayer->Controller(), controller);
    // Releasing the controller makes the delayer drop both its locker and its reference, so the
    // report below restarts the clock without locking the old controller again.
    controller->Release();
    EXPECT_EQ(delayer->Controller(), nullptr);
    EXPECT_TRUE(controller->AdsAvailable());
    AdWrapper::Instanse()->TryShowInterstitial("AfterButtle");
    EXPECT_TRUE(controller->AdsAvailable());
    Step(2);
}

TEST_F(AdsDelayerTest, AThrowingReportHandlerDoesNotStopTheOthers) {
    GameStateController* controller = MakeController();
    AdsDelayer* delayer = MakeDelayer();
    Step(1);
    delayer->currentDelay = 0;
    Step(1);
    ASSERT_TRUE(controller->AdsAvailable());
    IAdWrapper* ads = AdWrapper::Instanse();
    int thrown = 0;
    int after = 0;
    ads->OnShowInterstitial().Add(&thrown, [&thrown](bool) {
        ++thrown;
        throw std::runtime_error("broken");
    });
    // Added after the throwing handler. Handlers run in the order they were added, so this count
    // shows that the report went on past the exception.
    ads->OnShowInterstitial().Add(&after, [&after](bool) { ++after; });
    EXPECT_NO_THROW(ads->TryShowInterstitial("AfterButtle"));
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(after, 1);
    // The delayer subscribed before both test handlers, so its lock alone would not prove that
    // later ones are reached.
    EXPECT_FALSE(controller->AdsAvailable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Ad report handler failed: broken"));
}

}  // namespace
}  // namespace Tovarin
