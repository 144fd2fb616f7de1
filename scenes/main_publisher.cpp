#include "scenes/main_publisher.h"

#include <string>

#include "engine/android/stand_in_sdk.h"
#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin::Scenes {

XanqoSDKManager* BuildPublisher() {
    // It outlives the scene: a reloaded scene keeps the bridge it has, with its waits and open reward.
    if (XanqoSDKManager* existing = XanqoSDKManager::Instance()) return existing;
    std::string choice = engine::SettingsStore::Current().GetString(kPublisherSdkSetting, "stand-in");
    // The proxy is opened when the bridge wakes, so the SDK comes first.
    engine::android::StandInSdk::Install(choice);
    return engine::GameObject::Create("XanqoSDKManager")->AddComponent<XanqoSDKManager>();
}

IRewardedVideo* RewardedVideo() {
    return XanqoSDKManager::Instance();
}

}  // namespace Tovarin::Scenes
