/*
 * Carries calls between the game and the Android side. Outgoing requests pass through Call, which
 * does nothing without a Java proxy, and video and interstitial requests are held back by timers
 * that Update advances. Incoming messages arrive through the mailbox listener set in Awake, are
 * parsed, and may pay the reward stored by ShowReward or run the music action stored by
 * ShowFullReward. The bridge registers itself for Instance in Awake and gives that up in
 * OnDestroy.
 */
#include "publisher/sdk/xanqo_sdk_manager.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/android/back_key.h"
#include "engine/android/mailbox.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/storage/settings_store.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "publisher/sdk/game_tools.h"
#include "publisher/sdk/qirvo_time_utils.h"

namespace Tovarin {

namespace {

// A field of the message: absent or null leaves the default; another type makes the message invalid.
bool ReadText(const nlohmann::json& json, const char* key, std::string& out) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

}  // namespace

XanqoSDKManager* XanqoSDKManager::Instance() {
    return engine::PlayerRegistry<XanqoSDKManager>::Get();
}

std::optional<XanqoSDKManager::Message> XanqoSDKManager::ParseMessage(const std::string& text) {
    // With exceptions turned off, bad text gives a discarded value instead of throwing.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Message parsed;
    if (!ReadText(json, "function", parsed.function) || !ReadText(json, "message", parsed.message) ||
        !ReadText(json, "position", parsed.position))
        return std::nullopt;
    if (auto found = json.find("callbackObj"); found != json.end() && !found->is_null()) {
        if (!found->is_number_integer()) return std::nullopt;
        auto value = found->get<long long>();
        // Read as long long first, so a number outside int is rejected rather than cut down by the
        // cast.
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        parsed.callbackObj = static_cast<int>(value);
    }
    return parsed;
}

void XanqoSDKManager::Awake() {
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    engine::Log::Info("-----Now:" + std::to_string(QirvoTimeUtils::Now()));
    int first = settings.GetInt(kFirstTimeKey, 0);
    engine::Log::Info("-----t:" + std::to_string(first));
    // Zero stands for not stored yet, so the first start's time is written once and later starts
    // keep it.
    if (first == 0) {
        int now = QirvoTimeUtils::Now();
        engine::Log::Info("-----准备保存:" + std::to_string(now));
        settings.SetInt(kFirstTimeKey, now);
        settings.Save();
        engine::Log::Info("-----保存完毕:" + std::to_string(settings.GetInt(kFirstTimeKey, 0)));
    }
    engine::PlayerRegistry<XanqoSDKManager>::Set(this);
    if (!gameObject().parent()) engine::DontDestroyOnLoad(&gameObject());
    androidClass = engine::android::JavaProxy::Current();
    if (engine::android::Mailbox* mailbox = engine::android::Mailbox::Current()) {
        // The listener holds a Ref rather than a bare pointer, so a message that comes after the
        // object is gone is dropped.
        engine::Ref<XanqoSDKManager> self(this);
        listenId_ =
            mailbox->Listen(gameObject().name(), [self](const std::string& method, const std::string& text) {
                XanqoSDKManager* bridge = self.get();
                if (!bridge) return;
                if (method == "AndroidCallEngine")
                    bridge->AndroidCallEngine(text);
                else if (method == "NativeCallEngine")
                    bridge->NativeCallEngine(text);
                else
                    engine::Log::Warning("XanqoSDKManager: no method " + method + "; the message is dropped");
            });
    }
}

void XanqoSDKManager::OnDisable() {
    // A routine stopped with its object must not leave the full-screen sequence marked as running.
    fullScreenBusy_ = false;
    isFullShowTime = false;
}

void XanqoSDKManager::OnDestroy() {
    if (engine::android::Mailbox* mailbox = engine::android::Mailbox::Current()) mailbox->Unlisten(listenId_);
    engine::PlayerRegistry<XanqoSDKManager>::Forget(this);
}

void XanqoSDKManager::Update() {
    if (engine::android::BackKey::GetDown()) GameQuit();
    ShowInterstitialCdFunction();
    ShowShowReward();
    timeCd();
}

void XanqoSDKManager::ShowInterstitialCdFunction() {
    if (current < kInterstitialCd) {
        current += engine::Time::deltaTime();
    } else {
        // Reached on the update after the timer fills, so the flag clears one frame later; the
        // timer is then put back to the exact limit.
        ShowInterstitialCd = false;
        current = kInterstitialCd;
    }
}

void XanqoSDKManager::ShowShowReward() {
    if (RewardAdcurrent < kRewardCd) {
        RewardAdcurrent += engine::Time::deltaTime();
    } else {
        showRewardAdCd = false;
        RewardAdcurrent = kRewardCd;
    }
}

void XanqoSDKManager::timeCd() {
    // Both video kinds restart this timer, so a rewarded video also delays the next full-screen
    // one.
    if (FullCdTime > currentTime)
        currentTime += engine::Time::deltaTime();
    else
        IsCd = true;
}

void XanqoSDKManager::Call(std::string_view method, std::vector<std::string> args) {
    if (androidClass) androidClass->CallStatic(method, args);
}

void XanqoSDKManager::ShowReward(std::string_view position, OwnedAction AdRewardEvent, OwnedAction) {
    // A refused request leaves an open ticket alone: that video may still pay.
    if (showRewardAdCd) return;
    // The cooldown starts before the proxy check, so a request without Android also blocks the
    // next ones until it ends.
    showRewardAdCd = true;
    RewardAdcurrent = 0;
    currentTime = 0;
    IsCd = false;
    if (!androidClass) {
        Pelmar::GameTools::AndroidToast(kNoAdToast);
        return;
    }
    // Replaces the previous ticket, so one still open from an earlier video can no longer be paid.
    RewardAction = std::move(AdRewardEvent);
    Call("showRewardAd", {std::string(position)});
    engine::Log::Info("激励视频");
}

void XanqoSDKManager::ShowFullReward(std::string_view, OwnedAction musicResumeEvent, OwnedAction) {
    // Stored before the checks, so even a refused request sets the action NativeCallEngine will
    // run.
    musicResumeAction = std::move(musicResumeEvent);
    if (!IsCd || fullScreenBusy_) return;
    if (IsShowLoadTips && !AdTips) {
        if (engine::GameObject* tips = engine::GameObject::Find("LoadTips"))
            if (engine::Transform* bg = tips->transform().Find("BG")) AdTips = &bg->gameObject();
    }
    // Set before the routine starts: with tips off it has no wait, so it can finish inside
    // StartRoutine and clear the flag there. Setting it afterwards would leave it on.
    fullScreenBusy_ = true;
    StartRoutine(FullScreenSequence());
    engine::Log::Info(std::string("全屏视频！") + (IsShowLoadTips ? "True" : "False"));
}

engine::Routine XanqoSDKManager::FullScreenSequence() {
    if (IsShowLoadTips) {
        isFullShowTime = true;
        co_await engine::WaitForSeconds{1};
        // Checked again after each wait, as the panel may have been removed meanwhile.
        if (AdTips) AdTips->SetActive(true);
        co_await engine::WaitForSeconds{3};
        if (AdTips) AdTips->SetActive(false);
        isFullShowTime = false;
    }
    // The cooldown restarts only when the ad was really asked for; without a proxy IsCd and its
    // timer are left as they were.
    if (androidClass) {
        Call("fullRewardAd", {"2"});
        IsCd = false;
        currentTime = 0;
        engine::Log::Info("全屏");
    }
    fullScreenBusy_ = false;
}

void XanqoSDKManager::Login() {
    Call("Login");
}
void XanqoSDKManager::Permissions() {
    Call("Permissions");
}
void XanqoSDKManager::GameQuit() {
    Call("exitGame");
}
void XanqoSDKManager::OppoMaster() {
    Call("OppoMaster");
}
void XanqoSDKManager::ShowBanner(std::string_view position) {
    Call("showBannerAd", {std::string(position)});
}
void XanqoSDKManager::GameEvent(std::string_view Event) {
    Call("GameEvent", {std::string(Event)});
}
void XanqoSDKManager::DataInit() {
    Call("TtDataInit");
}

void XanqoSDKManager::ShowInterstitial(std::string_view position) {
    if (ShowInterstitialCd) return;
    ShowInterstitialCd = true;
    current = 0;
    Call("showInterstitialAd", {std::string(position)});
    engine::Log::Info("插屏");
}

bool XanqoSDKManager::AndroidCallEngine(const std::string& msg) {
    engine::Log::Info(msg);
    std::optional<Message> parsed = ParseMessage(msg);
    if (!parsed) return false;
    message = std::move(parsed);
    engine::Log::Info("function:" + message->function);
    if (message->function != "onReward") return true;
    engine::SettingsStore& settings = engine::SettingsStore::Current();
    if (!RewardAction) {
        engine::Log::Info("XanqoSDKManager: onReward with no open request pays nothing");
        // Still counts as a handled message, so NativeCallEngine goes on to the music action.
        return true;
    }
    // Taken before it runs: a second "onReward" for the same video, or a throwing action, pays no more.
    OwnedAction reward = std::move(*RewardAction);
    // Moving from an optional's value leaves the optional set, so it must be emptied by hand for
    // the next check to find no ticket.
    RewardAction.reset();
    int count = settings.GetInt(kVipNumKey, 0);
    // Stops at INT_MAX, where adding one would overflow.
    settings.SetInt(kVipNumKey, count == INT_MAX ? count : count + 1);
    // The count has gone up even when the action's owner is gone; then this call does nothing.
    reward();
    return true;
}

void XanqoSDKManager::NativeCallEngine(const std::string& msg) {
    // Any valid message runs the music action, whatever its function; a reward is paid first.
    if (AndroidCallEngine(msg) && musicResumeAction) musicResumeAction();
}

void OppoCall::oppo() {
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->OppoMaster();
}

void CallBanner::Update() {
    // The frame that finds the limit reached sets the timer back to 0 without adding its own time.
    if (current < time)
        current += engine::Time::deltaTime();
    else
        current = 0;
}

}  // namespace Tovarin
