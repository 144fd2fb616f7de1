#include "scenes/main_publisher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/java_proxy.h"
#include "engine/android/stand_in_sdk.h"
#include "engine/android/toast.h"
#include "engine/core/game_object.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/testing/main_game.h"
#include "shell/ads/i_rewarded_video.h"

namespace Tovarin::Scenes {
namespace {

TEST(MainPublisherTest, ARewardedVideoPaysOnceThroughTheStandInsMessage) {
    MainGame game;
    // The cast gives null if another proxy, or none, is installed.
    auto sdk = std::dynamic_pointer_cast<engine::android::StandInSdk>(engine::android::JavaProxy::Current());
    ASSERT_NE(sdk, nullptr);
    ASSERT_NE(XanqoSDKManager::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("XanqoSDKManager"), nullptr);
    EXPECT_NE(game.settings.GetInt(XanqoSDKManager::kFirstTimeKey), 0);
    // The SDK answers twice; the video still pays once.
    sdk->Script({engine::android::StandInSdk::AnswerKind::Twice, engine::android::StandInSdk::kAnswerDelay});
    int paid = 0;
    IRewardedVideo* video = RewardedVideo();
    ASSERT_NE(video, nullptr);
    video->ShowReward("", [&paid] { ++paid; });
    ASSERT_EQ(sdk->CallCount("showRewardAd"), 1);
    // Stops two frames short of the answer delay; the next five frames cross it.
    game.Step(static_cast<int>(engine::android::StandInSdk::kAnswerDelay / MainGame::kFrame) - 2);
    EXPECT_EQ(paid, 0);
    game.Step(5);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(game.settings.GetInt(XanqoSDKManager::kVipNumKey), 1);
    // Leaves time for a late second payment to show up.
    game.Step(120);
    EXPECT_EQ(paid, 1);
}

TEST(MainPublisherTest, WithTheSettingNoneARewardedRequestShowsTheNoAdToast) {
    // Passing false holds back the start, so the setting is stored before BuildPublisher reads it.
    MainGame game(false);
    game.settings.SetString(kPublisherSdkSetting, "none");
    game.Start();
    EXPECT_EQ(engine::android::JavaProxy::Current(), nullptr);
    int paid = 0;
    RewardedVideo()->ShowReward("", [&paid] { ++paid; });
    game.Step(200);
    EXPECT_EQ(paid, 0);
    // Comparing the whole list also rules out a repeated toast.
    EXPECT_EQ(engine::android::Toast::Shown(), std::vector<std::string>{XanqoSDKManager::kNoAdToast});
}

}  // namespace
}  // namespace Tovarin::Scenes
