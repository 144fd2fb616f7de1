#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/android/java_proxy.h"
#include "engine/core/game_object.h"
#include "engine/routines/routine.h"
#include "publisher/sdk/owned_action.h"
#include "shell/ads/i_rewarded_video.h"

namespace Tovarin {

// The only link between the game and the publisher's SDK: every outgoing operation is one static call on
// the SDK's proxy, every answer a JSON text delivered by the platform to this object's "AndroidCallEngine"
// or "NativeCallEngine" between frames. It paces the ads itself (interstitial, rewarded and full-screen
// waits, all in scaled time) and pays a rewarded video only on the SDK's "onReward", once per accepted
// request. Lives from its creation until the game ends.
class XanqoSDKManager final : public engine::Behaviour, public IRewardedVideo {
  public:
    static constexpr const char* kFirstTimeKey = "FirstTime_Qirvo";
    static constexpr const char* kVipNumKey = "vipnum";
    static constexpr const char* kNoAdToast = "暂无广告！";
    static constexpr float kInterstitialCd = 60;
    static constexpr float kRewardCd = 3;

    // One message from the SDK, read from a JSON object by field name. Only `function` is acted on.
    struct Message {
        std::string function;
        std::string message;
        std::string position;
        int callbackObj = 0;
    };

    // Null when the game has none.
    static XanqoSDKManager* Instance();

    std::shared_ptr<engine::android::IJavaProxy> androidClass;
    std::optional<Message> message;
    // The open reward ticket: the action of the accepted rewarded request that has not paid yet.
    std::optional<OwnedAction> RewardAction;
    OwnedAction musicResumeAction;
    float current = kInterstitialCd;
    bool ShowInterstitialCd = false;
    float RewardAdcurrent = 2;
    bool showRewardAdCd = false;
    float FullCdTime = 180;
    float currentTime = 0;
    bool IsCd = false;
    bool IsShowLoadTips = false;
    engine::Ref<engine::GameObject> AdTips;
    bool isFullShowTime = false;

    // Rewarded video; `AdRewardEvent` runs on its "onReward". The resume action is not used.
    void ShowReward(std::string_view position, OwnedAction AdRewardEvent, OwnedAction musicResumeEvent = {});
    void ShowReward(std::string_view position, std::function<void()> reward) override {
        ShowReward(position, OwnedAction(std::move(reward)));
    }
    // Full-screen video once the full-screen wait is over; `position` and the pause action are not used.
    void ShowFullReward(std::string_view position, OwnedAction musicResumeEvent = {},
                        OwnedAction musicPauseEvent = {});
    void Login();
    void Permissions();
    void GameQuit();
    void OppoMaster();
    void ShowInterstitial(std::string_view position);
    void ShowBanner(std::string_view position);
    void GameEvent(std::string_view Event);
    void DataInit();
    void InitSDK() {}

    // The SDK's messages. False when the text was not a message.
    bool AndroidCallEngine(const std::string& msg);
    void NativeCallEngine(const std::string& msg);

    // One step of each counter on the scaled frame time.
    void ShowInterstitialCdFunction();
    void ShowShowReward();
    void timeCd();

    // True while a full-screen sequence runs (from the request to its call).
    bool fullScreenBusy() const { return fullScreenBusy_; }

    // Parses a message text; nothing when it is not a JSON object of the message's form.
    static std::optional<Message> ParseMessage(const std::string& text);

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Call(std::string_view method, std::vector<std::string> args = {});
    engine::Routine FullScreenSequence();

    int listenId_ = 0;
    bool fullScreenBusy_ = false;
};

// A scene button's handler: asks the SDK for its "OppoMaster" page.
class OppoCall final : public engine::Behaviour {
  public:
    void oppo();
};

// Counts the scaled frame time up to `time`, then starts again from 0; calls nothing.
class CallBanner final : public engine::Behaviour {
  public:
    float current = 0;
    float time = 15;

  protected:
    void Update() override;
};

}  // namespace Tovarin
