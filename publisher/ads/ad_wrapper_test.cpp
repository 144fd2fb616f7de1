/*
 * Checks the ad facade the game runs with, its fake, and two small components from the same
 * folder. The facade tests create an engine::Player first, fetch the facade through AdWrapper and
 * move time on with StepFrames, so delayed reports can be checked to the frame. Subscribers push
 * into local vectors, which makes order and count visible. The fake needs no player, because it
 * answers inside the call.
 */
#include "publisher/ads/ad_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player.h"
#include "engine/ui/text.h"
#include "publisher/ads/ad_wrapper_fake.h"
#include "publisher/ads/text_components_cleaner.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin {
namespace {

// The inner scope ends the first game. Its facade must not be found by the next one, while within
// a game repeated calls give the same component.
TEST(AdWrapperTest, EachGameHasItsOwnFacadeKeptAcrossScenes) {
    IAdWrapper* first = nullptr;
    {
        engine::Player player;
        first = AdWrapper::Instanse();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(AdWrapper::Instanse(), first);
        engine::GameObject* object = engine::GameObject::Find("AdWrapper");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetComponent<AdWrapperAndroidIOS>(), first);
    }
    engine::Player next;
    // Existing is asked before Instanse, because Instanse makes a facade when there is none and
    // would hide a leftover or missing one.
    EXPECT_EQ(AdWrapper::Existing(), nullptr);
    EXPECT_NE(AdWrapper::Instanse(), nullptr);
}

TEST(AdWrapperTest, TheInterstitialIsReportedInsideTheRequestAndTheRewardedOneNever) {
    engine::Player player;
    // The cast reaches members that IAdWrapper does not have. It holds because the facade made
    // here is an AdWrapperAndroidIOS, as the test above checks on its game object.
    auto* ads = static_cast<AdWrapperAndroidIOS*>(AdWrapper::Instanse());
    EXPECT_TRUE(ads->IsReadyInterstitial());
    EXPECT_TRUE(ads->IsRewardedAdReady());
    // Without a subscriber only the placement is kept.
    ads->isAdClicked = true;
    ads->TryShowInterstitial("AfterButtle");
    EXPECT_EQ(ads->lastPlacement, "AfterButtle");
    // Set to true just before the request, so false here shows that the request itself resets the
    // flag.
    EXPECT_FALSE(ads->isAdClicked);

    std::vector<bool> interstitials;
    int rewardedReports = 0;
    ads->OnShowInterstitial().Add(&interstitials,
                                  [&interstitials](bool shown) { interstitials.push_back(shown); });
    ads->OnShowRewardedAd().Add(&rewardedReports,
                                [&rewardedReports](bool, const std::string&) { ++rewardedReports; });
    ads->TryShowInterstitial("AfterButtle");
    // No frame is stepped between request and check, so the report must have run inside the call.
    // The earlier request had no subscriber and adds no entry.
    EXPECT_EQ(interstitials, std::vector<bool>{true});

    int called = 0;
    auto count = [&called](const std::string&) { ++called; };
    // One counter serves as success and failure callback, so a count of 0 rules out both outcomes
    // at once.
    ads->TryShowRewardedAd("softad", count, count);
    ads->TryShowRewardedAd("skipLootBoxTime", count, count);
    EXPECT_EQ(ads->lastPlacement, "skipLootBoxTime");
    // 90 frames of 1/30 s are 3 s, well past the one-second delay that a watched reward's report
    // takes in the next test.
    player.StepFrames(90, 1.0f / 30);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(rewardedReports, 0);

    // Removal goes by the key given to Add, here the vector's address. The size staying at 1 after
    // another request shows the handler is gone.
    ads->OnShowInterstitial().Remove(&interstitials);
    ads->TryShowInterstitial("AfterButtle");
    EXPECT_EQ(interstitials.size(), 1u);
}

TEST(AdWrapperTest, AWatchedRewardPaysOnceAndIsReportedASecondLater) {
    engine::Player player;
    auto* ads = static_cast<AdWrapperAndroidIOS*>(AdWrapper::Instanse());
    std::vector<std::string> results;
    ads->OnShowRewardedAd().Add(&results,
                                [&results](bool, const std::string& result) { results.push_back(result); });
    std::vector<std::string> paid;
    ads->TryShowRewardedAd(
        "tripleResultReward", [&paid](const std::string& p) { paid.push_back("ok" + p); },
        [&paid](const std::string& p) { paid.push_back("failed" + p); });
    // The test plays the network's part: it sets the current placement and raises the reward event
    // by hand, twice, to show that the success callback is used up by the first.
    ads->_curPlacement = "tripleResultReward";
    ads->OnRewardedAdReceivedRewardEvent();
    ads->OnRewardedAdReceivedRewardEvent();
    EXPECT_EQ(paid, std::vector<std::string>{"oktripleResultReward"});
    // 20 frames are about 0.67 s, short of the one-second delay; the next 20 bring the total to
    // about 1.33 s, past it.
    player.StepFrames(20, 1.0f / 30);
    EXPECT_TRUE(results.empty());
    player.StepFrames(20, 1.0f / 30);
    // The second event restarted the report: one report in all.
    EXPECT_EQ(results, std::vector<std::string>{"watched"});
}

// The wait doubles with each failed attempt, 2 s after the first and 64 s after the sixth, and
// then stays there: the seventh also gives 64. Attempts count from 1, hence the index attempt - 1.
TEST(AdWrapperTest, LoadRetriesWaitLongerUpToAMinuteAndAHalf) {
    const std::vector<float> delays = {2, 4, 8, 16, 32, 64, 64};
    for (size_t attempt = 1; attempt <= delays.size(); ++attempt)
        EXPECT_EQ(AdWrapperAndroidIOS::RetryDelay(static_cast<int>(attempt)), delays[attempt - 1]) << attempt;
}

// Both flag values go through the same calls. With true the order matters too: the reward is paid
// before its report, and the failure callback adds nothing.
TEST(AdWrapperFakeTest, ShowsEverythingAtOnceOnlyWhenSet) {
    engine::CapturingLogSink log;
    for (bool show : {true, false}) {
        SCOPED_TRACE(show);
        AdWrapperFake ads(show);
        EXPECT_EQ(ads.IsReadyInterstitial(), show);
        EXPECT_EQ(ads.IsRewardedAdReady(), show);
        std::vector<std::string> events;
        ads.OnShowInterstitial().Add(&events, [&events](bool) { events.push_back("interstitial"); });
        ads.OnShowRewardedAd().Add(
            &events, [&events](bool, const std::string& p) { events.push_back("report " + p); });
        ads.TryShowInterstitial("AfterButtle");
        ads.TryShowRewardedAd(
            "softad", [&events](const std::string& p) { events.push_back("paid " + p); },
            [&events](const std::string&) { events.push_back("failed"); });
        if (show)
            EXPECT_EQ(events, (std::vector<std::string>{"interstitial", "paid softad", "report softad"}));
        else
            EXPECT_TRUE(events.empty());
    }
    // The sink spans both rounds, so these lines come from the round with the flag on; the other
    // returns before it logs.
    EXPECT_TRUE(log.Contains("AdWrapperFake: Interstitial Ad Show. Placement: AfterButtle"));
    EXPECT_TRUE(log.Contains("AdWrapperFake: Rewarded Ad Show. Placement: softad"));
}

TEST(MediationDebugButtonTest, RemovesItselfWhenMade) {
    engine::Player player;
    engine::GameObject* object = engine::GameObject::Create("MediationDebugButton");
    object->AddComponent<MediationDebugButton>();
    // The lookup follows a stepped frame, so the test does not require the object to be gone the
    // moment it asks for its own removal.
    player.StepFrames(1, 1.0f / 30);
    EXPECT_EQ(engine::GameObject::Find("MediationDebugButton"), nullptr);
}

TEST(TextComponentsCleanerTest, ShowingThePanelAsksForTheFullScreenVideo) {
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope{settings};
    engine::Player player;
    auto sdk = engine::android::StandInSdk::Install("stand-in");
    auto* bridge = engine::GameObject::Create("XanqoSDKManager")->AddComponent<XanqoSDKManager>();
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    panel->SetActive(false);
    engine::GameObject* label = engine::GameObject::Create("Label", panel);
    // The label is hidden before the cleaning, so the check on raycastTarget covers texts that are
    // inactive at that time.
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    auto* cleaner = panel->AddComponent<TextComponentsCleaner>();
    cleaner->SetClean(true);
    EXPECT_FALSE(cleaner->clean());
    EXPECT_FALSE(text->raycastTarget);

    // The full-screen wait is not over: asked, but not called.
    panel->SetActive(true);
    EXPECT_EQ(sdk->CallCount("fullRewardAd"), 0);
    // OnEnable runs when the panel goes from hidden to shown, so it has to be hidden again before
    // a second request can be made.
    panel->SetActive(false);
    // Marks the full-screen wait as over, so the second showing gets through to the SDK where the
    // first did not.
    bridge->IsCd = true;
    panel->SetActive(true);
    player.StepFrames(1, 1.0f / 30);
    EXPECT_EQ(sdk->CallCount("fullRewardAd"), 1);
}

}  // namespace
}  // namespace Tovarin
