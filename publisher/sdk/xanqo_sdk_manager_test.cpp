/*
 * Runs XanqoSDKManager inside a frame-stepped player, with StandInSdk as the proxy that records
 * outgoing calls and posts scripted answers. Calls are read back from the proxy, while answers
 * travel through the engine's mailbox, addressed by object name and method, and take effect when a
 * stepped frame drains it. Most tests create the bridge, make a request between frames, step a
 * known number of quarter-second frames, then check the paid counter, the settings and the log.
 * The frame counts matter: the bridge counts its waits in Update, so a request between frames is
 * judged by the state the last frame left.
 */
#include "publisher/sdk/xanqo_sdk_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/back_key.h"
#include "engine/android/mailbox.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/android/toast.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/storage/settings_store.h"
#include "engine/text/date_time.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace Tovarin {
namespace {

using engine::android::StandInSdk;
using Answer = StandInSdk::Answer;
using AnswerKind = StandInSdk::AnswerKind;

// A power of two, so repeated sums are exact in float: twelve frames make exactly 3.0 and 240 make
// exactly 60.0. A step such as 0.1 would move the frame on which a wait ends.
constexpr float kDt = 0.25f;

// Asks for a rewarded video from its own Update on a chosen frame; made before the bridge, it runs first.
class EarlyRequester final : public engine::Behaviour {
  public:
    // With -1 it stays idle until a test picks a frame; `paid` must be set before that frame,
    // since the reward writes through it.
    long onFrame = -1;
    int* paid = nullptr;

  protected:
    void Update() override {
        if (engine::Time::frameCount() == onFrame)
            XanqoSDKManager::Instance()->ShowReward("", [this] { ++*paid; });
    }
};

// Members are destroyed in reverse order, so the player and its objects go before the settings,
// and the log outlives them all. `settingsScope` refers to `settings` and must stay declared after
// it.
class XanqoSDKManagerTest : public ::testing::Test {
  protected:
    engine::CapturingLogSink log;
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope{settings};
    engine::Player player;
    std::shared_ptr<StandInSdk> sdk = StandInSdk::Install("stand-in");
    int paid = 0;

    // The object's name is part of the contract: Deliver posts to "XanqoSDKManager", so a bridge
    // under another name would not get the messages.
    XanqoSDKManager* MakeBridge() {
        return engine::GameObject::Create("XanqoSDKManager")->AddComponent<XanqoSDKManager>();
    }
    // The reward captures the fixture and bumps its counter, so `paid` shows how often accepted
    // requests were paid, not how often they were made.
    void Request(XanqoSDKManager* bridge, const char* position = "") {
        bridge->ShowReward(position, [this] { ++paid; });
    }
    // Only queues the text; nothing reaches the bridge until the next Step drains the mailbox. The
    // method name picks the entry point, so the same text can be sent to either handler.
    static void Deliver(const std::string& text, const char* method = "AndroidCallEngine") {
        engine::android::Mailbox::Current()->Post({"XanqoSDKManager", method, text});
    }
    void Step(int frames = 1) { player.StepFrames(frames, kDt); }
    // The default of -1 tells a count that was never written from a stored 0.
    int VipNum() const { return settings.GetInt(XanqoSDKManager::kVipNumKey, -1); }
};

// The wait takes one frame more than 3 s / 0.25 s = 12: frame 12 brings the counter to 3.0, and
// frame 13 finds it there and lifts the refusal.
TEST_F(XanqoSDKManagerTest, TheRewardedCooldownEndsOnTheFrameAfterItReachesThreeSeconds) {
    XanqoSDKManager* bridge = MakeBridge();
    Request(bridge);  // between frames, before the first
    ASSERT_EQ(sdk->CallCount("showRewardAd"), 1);
    EXPECT_TRUE(log.Contains("激励视频"));
    Step(12);  // 3.0 s counted, but the frame that reached it did not free it
    Request(bridge);
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 1);
    Step();  // this frame's Update frees it
    Request(bridge);
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 2);
}

// Update order decides the result. On the freeing frame the early object runs before the bridge,
// still sees the wait and is refused; one frame later the wait is already lifted when it asks, so
// the second call goes out.
TEST_F(XanqoSDKManagerTest, ARequestFromAnUpdateBeforeTheBridgesOnTheFreeingFrameIsRefused) {
    auto* early = engine::GameObject::Create("Early")->AddComponent<EarlyRequester>();
    early->paid = &paid;
    XanqoSDKManager* bridge = MakeBridge();
    Step();  // the first frame starts both
    Request(bridge);
    Step(12);
    early->onFrame = engine::Time::frameCount() + 1;  // the frame whose Update frees the cooldown
    Step();
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 1);
    early->onFrame = engine::Time::frameCount() + 1;
    Step();
    EXPECT_EQ(sdk->CallCount("showRewardAd"), 2);
}

TEST_F(XanqoSDKManagerTest, TheStandInsRewardPaysOnceAndCountsTheVideo) {
    XanqoSDKManager* bridge = MakeBridge();
    Request(bridge, "1");
    EXPECT_EQ(sdk->calls().back().args, std::vector<std::string>{"1"});
    Step(12);  // due at 3 s of real time, delivered at the start of the next frame
    EXPECT_EQ(paid, 0);
    Step();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(VipNum(), 1);
    EXPECT_TRUE(log.Contains("function:onReward"));
    EXPECT_FALSE(bridge->RewardAction);
}

// The first onReward closes the ticket, so the second finds nothing to pay and adds nothing to the
// stored count. Ten frames are 2.5 s, well past the answer scripted for 1 s.
TEST_F(XanqoSDKManagerTest, ADuplicateOnRewardPaysOnce) {
    XanqoSDKManager* bridge = MakeBridge();
    sdk->Script({AnswerKind::Twice, 1.0f});
    Request(bridge);
    Step(10);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(VipNum(), 1);
}

TEST_F(XanqoSDKManagerTest, OnRewardWithoutAnOpenRequestPaysNothing) {
    MakeBridge();
    Deliver(StandInSdk::MessageText("onReward", ""));
    Step();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(VipNum(), -1);
    EXPECT_TRUE(log.Contains("XanqoSDKManager: onReward with no open request pays nothing"));
}

// There is one ticket slot. Had the refused request replaced its action, the answer at 2 s would
// have raised `second` and left `paid` at 0.
TEST_F(XanqoSDKManagerTest, ARefusedRequestLeavesTheOpenTicketAlone) {
    XanqoSDKManager* bridge = MakeBridge();
    sdk->Script({AnswerKind::Reward, 2.0f});
    Request(bridge);
    int second = 0;
    bridge->ShowReward("", [&second] { ++second; });  // inside the cooldown
    Step(12);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(XanqoSDKManagerTest, MalformedMessagesPayNothingAndThrowNothing) {
    XanqoSDKManager* bridge = MakeBridge();
    // The proxy stays silent, so a payment here could come only from one of the texts posted
    // below.
    sdk->Script({AnswerKind::Never});
    Request(bridge);
    // Well-formed JSON naming onReward, but with a message of 1,048,576 characters; it is expected
    // to pay nothing, like the broken texts.
    std::string padded = R"({"function":"onReward","message":")" + std::string(1 << 20, 'x') + R"("})";
    const std::vector<std::string> texts = {
        "{}",
        R"({"function":null})",
        R"({"function":"OnReward"})",
        "onReward",
        R"({"function":"onReward")",
        "[]",
        R"({"function":5})",
        R"({"function":"onReward","callbackObj":"two"})",
        R"({"function":"onAdFailed"})",
        R"({"function":"onAdSuccess"})",
        padded,
    };
    // All the texts are queued before the frame runs, so a single Step drains them together and
    // one bad text must not stop the ones after it.
    for (const std::string& text : texts) Deliver(text);
    // Right target, wrong method; wrong target.
    engine::android::Mailbox::Current()->Post(
        {"XanqoSDKManager", "OnJavaCallback", R"({"function":"onReward"})"});
    // Object names are matched by case: the lower-case first letter alone makes this a different
    // target.
    engine::android::Mailbox::Current()->Post(
        {"xanqoSDKManager", "AndroidCallEngine", R"({"function":"onReward"})"});
    EXPECT_NO_THROW(Step());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(VipNum(), -1);
    // Ignoring a message must also leave the ticket open; closing it on a bad text would lose the
    // reward the player is still owed.
    EXPECT_TRUE(bridge->RewardAction);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
    // The ticket is still open for the real answer.
    Deliver(R"({"function":"onReward","callbackObj":2})");
    Step();
    EXPECT_EQ(paid, 1);
}

// Without a proxy the request is still accepted as far as the waits go: the rewarded cooldown
// starts and the full-screen wait returns to 0. 800 frames are 200 s, past the 180 s wait, so the
// drop of IsCd back to false is visible. No ticket is opened, which is why a later onReward pays
// nothing.
TEST_F(XanqoSDKManagerTest, WithoutAProxyARewardedRequestShowsOneToastAndStartsBothWaits) {
    StandInSdk::Install("none");
    XanqoSDKManager* bridge = MakeBridge();
    Step(800);  // the full-screen wait is over
    ASSERT_TRUE(bridge->IsCd);
    Request(bridge);
    EXPECT_EQ(engine::android::Toast::Shown(), std::vector<std::string>{XanqoSDKManager::kNoAdToast});
    EXPECT_TRUE(bridge->showRewardAdCd);
    EXPECT_EQ(bridge->RewardAdcurrent, 0);
    EXPECT_FALSE(bridge->IsCd);
    EXPECT_EQ(bridge->currentTime, 0);
    Step(2);
    Request(bridge);  // inside the cooldown: no second toast
    EXPECT_EQ(engine::android::Toast::Shown().size(), 1u);
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_FALSE(bridge->RewardAction);
    Deliver(StandInSdk::MessageText("onReward", ""));
    Step();
    EXPECT_EQ(paid, 0);
}

// Even an answer with no delay goes through the mailbox, so the reward does not run inside
// ShowReward on the caller's stack. The request has returned by the time it is paid.
TEST_F(XanqoSDKManagerTest, AReplyPostedInsideTheCallWaitsForTheNextDrain) {
    XanqoSDKManager* bridge = MakeBridge();
    sdk->Script({AnswerKind::Reward, 0.0f});
    Request(bridge);
    EXPECT_EQ(engine::android::Mailbox::Current()->waiting(), 1u);
    EXPECT_EQ(paid, 0);
    Step();
    EXPECT_EQ(paid, 1);
}

// The owner is destroyed between the request and the answer at 1 s. The action is skipped because
// its captures may depend on the owner, yet the video is counted and the ticket closes as usual.
TEST_F(XanqoSDKManagerTest, ARewardWhoseOwnerIsGoneIsNotRun) {
    XanqoSDKManager* bridge = MakeBridge();
    engine::GameObject* owner = engine::GameObject::Create("Shop");
    sdk->Script({AnswerKind::Reward, 1.0f});
    bridge->ShowReward("", OwnedAction(owner, [this] { ++paid; }));
    engine::Destroy(owner);
    Step(8);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(VipNum(), 1);  // the video was watched
    EXPECT_FALSE(bridge->RewardAction);
}

// Only a valid message sent to NativeCallEngine resumes the music: the same text through
// AndroidCallEngine leaves the count at 1, and so does text that is not JSON. The action survives
// its first run, so the last delivery shows that the owner's destruction is what stops it.
TEST_F(XanqoSDKManagerTest, NativeCallEngineResumesTheMusicWhileItsOwnerLives) {
    XanqoSDKManager* bridge = MakeBridge();
    engine::GameObject* owner = engine::GameObject::Create("Music");
    int resumed = 0;
    bridge->ShowFullReward("", OwnedAction(owner, [&resumed] { ++resumed; }));  // refused, but kept
    Deliver(R"({"function":"onAdSuccess"})", "NativeCallEngine");
    Deliver(R"({"function":"onAdSuccess"})", "AndroidCallEngine");
    Step();
    EXPECT_EQ(resumed, 1);
    Deliver("not json", "NativeCallEngine");
    Step();
    EXPECT_EQ(resumed, 1);
    engine::Destroy(owner);
    Step();
    Deliver(R"({"function":"onAdSuccess"})", "NativeCallEngine");
    Step();
    EXPECT_EQ(resumed, 1);
}

// The 400 frames at scale 0 add nothing to the wait. Then 150 s pass, the rewarded request resets
// the counter, and 165 s later the video is still refused, though 315 s have run in all. Another
// 80 frames bring it to 185 s, past the 180 s limit, and the call goes out.
TEST_F(XanqoSDKManagerTest, TheFullScreenWaitRunsOnScaledTimeAndRestartsOnRewardedRequests) {
    XanqoSDKManager* bridge = MakeBridge();
    engine::Time::setTimeScale(0);
    Step(400);
    EXPECT_FALSE(bridge->IsCd);
    engine::Time::setTimeScale(1);
    Step(600);  // 150 s
    Request(bridge);
    Step(660);  // 165 s since the request
    bridge->ShowFullReward("");
    EXPECT_EQ(sdk->CallCount("fullRewardAd"), 0);
    Step(80);
    bridge->ShowFullReward("");  // without load tips the call is made at once
    ASSERT_EQ(sdk->CallCount("fullRewardAd"), 1);
    EXPECT_EQ(sdk->calls().back().args, std::vector<std::string>{"2"});
    EXPECT_TRUE(log.Contains("全屏视频！False"));
    EXPECT_FALSE(bridge->IsCd);
    EXPECT_EQ(bridge->currentTime, 0);
}

// The request does not call the SDK at once when load tips are on: it starts a sequence that shows
// them first. A second request 1.5 s into it must not start another, so after 4.5 s in all there
// is one call and the tips are hidden again.
TEST_F(XanqoSDKManagerTest, TwoFullScreenRequestsDuringTheLoadTipsCallOnce) {
    engine::GameObject* tips = engine::GameObject::Create("LoadTips");
    engine::GameObject* bg = engine::GameObject::Create("BG", tips);
    bg->SetActive(false);
    XanqoSDKManager* bridge = MakeBridge();
    bridge->IsShowLoadTips = true;
    Step(724);
    ASSERT_TRUE(bridge->IsCd);
    bridge->ShowFullReward("");
    EXPECT_TRUE(bridge->fullScreenBusy());
    EXPECT_TRUE(bridge->isFullShowTime);
    Step(6);  // 1.5 s: the tips show
    EXPECT_TRUE(bg->activeSelf());
    bridge->ShowFullReward("");
    Step(12);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_EQ(sdk->CallCount("fullRewardAd"), 1);
    EXPECT_FALSE(bridge->fullScreenBusy());
    EXPECT_TRUE(log.Contains("全屏视频！True"));
}

// The first request goes out at once and sets `current` to 0. After 240 frames the counter stands
// at 60 but still refuses; frame 241 lifts the wait.
TEST_F(XanqoSDKManagerTest, TheInterstitialCooldownIsSixtySeconds) {
    XanqoSDKManager* bridge = MakeBridge();
    bridge->ShowInterstitial("home");
    EXPECT_EQ(bridge->current, 0);
    EXPECT_TRUE(log.Contains("插屏"));
    Step(240);  // 60 s counted; freed by the next frame
    bridge->ShowInterstitial("home");
    EXPECT_EQ(sdk->CallCount("showInterstitialAd"), 1);
    Step();
    bridge->ShowInterstitial("home");
    EXPECT_EQ(sdk->CallCount("showInterstitialAd"), 2);
}

// The back key is read during a frame, so exitGame comes after the three direct calls. The second
// Step shows that one press is not acted on again.
TEST_F(XanqoSDKManagerTest, PlainCallsAndTheBackKeyGoToTheProxy) {
    XanqoSDKManager* bridge = MakeBridge();
    bridge->Login();
    bridge->Permissions();
    engine::GameObject::Create("Button")->AddComponent<OppoCall>()->oppo();
    engine::android::BackKey::Press();
    Step();
    std::vector<std::string> methods;
    for (const auto& call : sdk->calls()) {
        methods.push_back(call.method);
        EXPECT_TRUE(call.args.empty());
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"Login", "Permissions", "OppoMaster", "exitGame"}));
    Step();
    EXPECT_EQ(sdk->calls().size(), 4u);
}

// The fixed clock is removed right after MakeBridge and no frame is stepped, so the stamp must be
// taken while the component is being created. 1,800,000,000 still fits a signed 32-bit setting,
// whose limit is 2,147,483,647.
TEST_F(XanqoSDKManagerTest, TheFirstLaunchIsStampedOnce) {
    engine::DateTime::SetClock([] { return engine::DateTime::FromUnixTimeSeconds(1'800'000'000); });
    MakeBridge();
    engine::DateTime::SetClock(nullptr);
    EXPECT_EQ(settings.GetInt(XanqoSDKManager::kFirstTimeKey), 1'800'000'000);
    EXPECT_TRUE(log.Contains("-----Now:1800000000"));
    EXPECT_TRUE(log.Contains("-----t:0"));
    EXPECT_TRUE(log.Contains("-----准备保存:1800000000"));
    EXPECT_TRUE(log.Contains("-----保存完毕:1800000000"));
    EXPECT_EQ(XanqoSDKManager::Instance()->androidClass, sdk);
}

// rfind with start position 0 returns 0 only when the line begins with the prefix, so the loop
// checks that no saving was logged.
TEST_F(XanqoSDKManagerTest, AStoredFirstLaunchIsKept) {
    settings.SetInt(XanqoSDKManager::kFirstTimeKey, 12345);
    MakeBridge();
    EXPECT_EQ(settings.GetInt(XanqoSDKManager::kFirstTimeKey), 12345);
    EXPECT_TRUE(log.Contains("-----t:12345"));
    for (const std::string& line : log.Texts()) EXPECT_NE(line.rfind("-----准备保存:", 0), 0u) << line;
}

// The limit is checked before the frame time is added: frame 4 leaves 1.0, and frame 5 resets to 0
// without adding its own 0.25.
TEST_F(XanqoSDKManagerTest, CallBannerCountsToItsTimeAndStartsAgain) {
    auto* banner = engine::GameObject::Create("Banner")->AddComponent<CallBanner>();
    banner->time = 1.0f;
    Step(4);
    EXPECT_EQ(banner->current, 1.0f);
    Step();
    EXPECT_EQ(banner->current, 0.0f);
    EXPECT_TRUE(sdk->calls().empty());
}

}  // namespace
}  // namespace Tovarin
