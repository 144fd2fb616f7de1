#pragma once

namespace Tovarin {
class IRewardedVideo;
class XanqoSDKManager;
}  // namespace Tovarin

namespace Tovarin::Scenes {

// The stored setting that chooses the publisher SDK: "stand-in" (the default: records calls and pays each
// rewarded video 3 s after it was asked for) or "none" (no SDK: rewarded requests show the no-ad toast).
inline constexpr const char* kPublisherSdkSetting = "PublisherSdk";

// The publisher's SDK bridge "XanqoSDKManager", kept across scene loads, over the SDK the setting chooses.
// The platform delivers the SDK's messages to it between frames. Built once per game.
XanqoSDKManager* BuildPublisher();

// Where the screens ask for rewarded videos: the game's bridge, or null before it is built.
IRewardedVideo* RewardedVideo();

}  // namespace Tovarin::Scenes
