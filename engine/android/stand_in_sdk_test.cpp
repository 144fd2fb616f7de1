#include "engine/android/stand_in_sdk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/android/mailbox.h"
#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine::android {
namespace {

class StandInSdkTest : public ::testing::Test {
  protected:
    CapturingLogSink log;
    Player player;
    // Install returns null without a running Player, so this member has to stay declared after
    // player.
    std::shared_ptr<StandInSdk> sdk = StandInSdk::Install("stand-in");
    std::vector<std::string> functions;

    void SetUp() override {
        player.Service<Mailbox>().Listen("XanqoSDKManager",
                                         [this](const std::string& method, const std::string& text) {
                                             EXPECT_EQ(method, "AndroidCallEngine");
                                             functions.push_back(nlohmann::json::parse(text).at("function"));
                                         });
    }
    void Request() { sdk->CallStatic(StandInSdk::kRewardMethod, {"1"}); }
};

TEST_F(StandInSdkTest, InstallsItselfAsTheProxyAndRecordsEveryCall) {
    EXPECT_EQ(JavaProxy::Current(), sdk);
    sdk->CallStatic("Login", {});
    sdk->CallStatic("fullRewardAd", {"2"});
    ASSERT_EQ(sdk->calls().size(), 2u);
    EXPECT_EQ(sdk->calls()[1].args, std::vector<std::string>{"2"});
    EXPECT_EQ(sdk->CallCount("Login"), 1);
}

TEST_F(StandInSdkTest, ARewardedRequestIsAnsweredAfterThreeSecondsOfRealTimeEvenInPause) {
    Time::setTimeScale(0);
    Request();
    player.StepFrames(11, 0.25f);  // 2.75 s
    EXPECT_TRUE(functions.empty());
    // Frame 12 reaches 3 s and posts the answer after LateUpdate, when its own drain is over;
    // frame 13 delivers it.
    player.StepFrames(2, 0.25f);  // due at 3 s, delivered on the frame after
    EXPECT_EQ(functions, std::vector<std::string>{"onReward"});
    player.StepFrames(20, 0.25f);
    EXPECT_EQ(functions.size(), 1u);
}

TEST_F(StandInSdkTest, ScriptedAnswersApplyToTheNextRequestsInOrder) {
    sdk->Script({StandInSdk::AnswerKind::Fail, 1.0f});
    sdk->Script({StandInSdk::AnswerKind::Never});
    sdk->Script({StandInSdk::AnswerKind::Twice, 1.0f});
    sdk->Script({StandInSdk::AnswerKind::Reward, 20.0f});
    for (int i = 0; i < 5; ++i) Request();
    // Five requests leave four pending, because Never queues nothing; the fifth finds no script
    // and gets the default reward at 3 s.
    EXPECT_EQ(sdk->pendingAnswers(), 4u);
    player.StepFrames(20, 0.25f);
    // After 5 s the failure and the double reward (due at 1 s) and the default (3 s) have arrived;
    // the 20 s answer needs the next 80 frames.
    EXPECT_EQ(functions, (std::vector<std::string>{"onAdFailed", "onReward", "onReward", "onReward"}));
    player.StepFrames(80, 0.25f);
    EXPECT_EQ(functions.size(), 5u);
    EXPECT_EQ(sdk->pendingAnswers(), 0u);
}

TEST_F(StandInSdkTest, AnAnswerWithoutDelayIsPostedInsideTheCallAndArrivesWithTheNextFrame) {
    sdk->Script({StandInSdk::AnswerKind::Reward, 0.0f});
    Request();
    EXPECT_EQ(player.Service<Mailbox>().waiting(), 1u);
    EXPECT_TRUE(functions.empty());
    player.Step(0.1f);
    EXPECT_EQ(functions.size(), 1u);
}

// A video plays from its request until its answer is due; one that never answers ends after the usual
// wait; one answered inside the call never plays; other calls play nothing.
TEST_F(StandInSdkTest, AVideoPlaysUntilItsAnswerIsDue) {
    struct Case {
        StandInSdk::Answer answer;
        int playingFrames;  // of 0.25 s
    } cases[] = {
        {{StandInSdk::AnswerKind::Reward, StandInSdk::kAnswerDelay}, 12},
        {{StandInSdk::AnswerKind::Fail, 1.0f}, 4},
        {{StandInSdk::AnswerKind::Never}, 12},
        {{StandInSdk::AnswerKind::Reward, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        sdk->CallStatic("fullRewardAd", {"2"});
        EXPECT_FALSE(sdk->playing());
        sdk->Script(c.answer);
        Request();
        for (int frame = 0; frame < c.playingFrames; ++frame) {
            EXPECT_TRUE(sdk->playing()) << frame;
            player.Step(0.25f);
        }
        // The end is exclusive: after 12 frames the time equals the 3 s due time and the video
        // counts as over.
        EXPECT_FALSE(sdk->playing());
        player.StepFrames(4, 0.25f);
    }
}

TEST_F(StandInSdkTest, NoneRemovesTheProxy) {
    EXPECT_EQ(StandInSdk::Install("none"), nullptr);
    EXPECT_EQ(JavaProxy::Current(), nullptr);
    // The returned pointer is dropped at once, so the installed proxy found next doesn't depend on
    // the caller keeping it.
    EXPECT_NE(StandInSdk::Install("something else"), nullptr);
    EXPECT_NE(JavaProxy::Current(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Publisher SDK: unknown choice 'something else'; the stand-in answers"));
}

}  // namespace
}  // namespace engine::android
