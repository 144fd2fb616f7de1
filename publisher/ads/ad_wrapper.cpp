/*
 * Keeps one ad facade per running game and turns ad events into callbacks and delayed reports. A
 * rewarded request stores a pair of callbacks; the reward or display-failure handler later takes
 * both and calls the one that applies. Click and watch flags are shared by both ad kinds and read
 * only when a report fires, so events arriving during its wait still affect the result. Failed
 * loads are retried after a growing delay.
 */
#include "publisher/ads/ad_wrapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/text/composite_format.h"
#include "engine/time/player_registry.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

IAdWrapper* AdWrapper::Instanse() {
    if (IAdWrapper* wrapper = engine::PlayerRegistry<AdWrapperAndroidIOS>::Get()) return wrapper;
    return CreateWrapper();
}

IAdWrapper* AdWrapper::Existing() {
    return engine::PlayerRegistry<AdWrapperAndroidIOS>::Get();
}

// Checks the registry itself, so calling it directly cannot produce a second facade. The new one
// is registered here at once, and later lookups find it.
IAdWrapper* AdWrapper::CreateWrapper() {
    if (!engine::Player::Current()) return nullptr;
    if (AdWrapperAndroidIOS* existing = engine::PlayerRegistry<AdWrapperAndroidIOS>::Get()) return existing;
    engine::GameObject* object = engine::GameObject::Create("AdWrapper");
    engine::DontDestroyOnLoad(object);
    auto* wrapper = object->AddComponent<AdWrapperAndroidIOS>();
    engine::PlayerRegistry<AdWrapperAndroidIOS>::Set(wrapper);
    return wrapper;
}

// The flags are cleared before the handlers run, so an earlier ad's click or view does not carry
// over into this one.
void AdWrapperAndroidIOS::TryShowInterstitial(const std::string& placement) {
    lastPlacement = placement;
    isAdClicked = false;
    isAdWatched = false;
    // The report is the answer the result page relies on; a failing handler is logged there.
    if (onShowInterstitial_) onShowInterstitial_.Invoke(true);
}

// Nothing is called here. A new request replaces the callbacks of one still waiting, and those are
// then never called.
void AdWrapperAndroidIOS::TryShowRewardedAd(const std::string& placement, PlacementCallback callbackSuccess,
                                            PlacementCallback callbackFailure) {
    lastPlacement = placement;
    _callbackSuccess = std::move(callbackSuccess);
    _callbackFailure = std::move(callbackFailure);
}

std::string AdWrapperAndroidIOS::GetConnectionString() {
    return CloudTimeManager::currentState() == CloudTimeManager::State::Initialized ? "1" : "0";
}

// Doubles per failure and stops growing at the sixth: attempt 1 gives 2 seconds, 3 gives 8, and 6
// or 60 both give 64. Callers raise the counter first, so the shortest wait they get is 2 seconds.
float AdWrapperAndroidIOS::RetryDelay(int retryAttempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, retryAttempt)));
}

bool AdWrapperAndroidIOS::InGameScene() {
    return engine::SceneManager::Current().GetActiveScene().name() == "Game";
}

// The failure counter is shared with rewarded ads, so a successful load of either kind resets the
// delay for both.
void AdWrapperAndroidIOS::OnInterstitialLoadedEvent(const std::string&) {
    retryAttempt = 0;
}

void AdWrapperAndroidIOS::OnInterstitialFailedEvent(const std::string&, int) {
    ++retryAttempt;
    StartRoutine(LoadAfter(RetryDelay(retryAttempt), true));
}

void AdWrapperAndroidIOS::InterstitialFailedToDisplayEvent(const std::string&, int errorCode) {
    if (InGameScene()) _isErrorInterstitial = true;
    engine::Log::Error(engine::Format(kErrorFormat, errorCode));
}

void AdWrapperAndroidIOS::OnInterstitialDisplayedEvent(const std::string&) {
    isAdWatched = true;
    StartReport("interstitial");
}

void AdWrapperAndroidIOS::OnRewardedAdLoadedEvent(const std::string&) {
    retryAttempt = 0;
}

void AdWrapperAndroidIOS::OnRewardedAdFailedEvent(const std::string&, int errorCode) {
    ++retryAttempt;
    StartRoutine(LoadAfter(RetryDelay(retryAttempt), false));
    engine::Log::Error(engine::Format(kErrorFormat, errorCode));
}

void AdWrapperAndroidIOS::OnRewardedAdFailedToDisplayEvent(const std::string&, int errorCode) {
    if (InGameScene()) _isErrorRewarded = true;
    // Taken before the call: the callback may start another request.
    PlacementCallback failure = std::exchange(_callbackFailure, {});
    // One request has one outcome: after a failure, a late reward event finds no success callback
    // to call.
    _callbackSuccess = {};
    std::string placement = std::exchange(_curPlacement, {});
    if (failure) failure(placement);
    engine::Log::Error(engine::Format(kErrorFormat, errorCode));
}

// Restarts the waiting report instead of adding another. If the reward event comes within the
// wait, before or after this one, the two events end in a single report.
void AdWrapperAndroidIOS::OnRewardedAdDismissedEvent() {
    isAdClicked = false;
    StopReport();
    StartReport("rewarded");
}

// The success callback runs at once, while the report still waits about a second. Both callbacks
// are emptied first, so a repeated reward event does not pay twice.
void AdWrapperAndroidIOS::OnRewardedAdReceivedRewardEvent() {
    isAdWatched = true;
    PlacementCallback success = std::exchange(_callbackSuccess, {});
    _callbackFailure = {};
    std::string placement = std::exchange(_curPlacement, {});
    if (success) success(placement);
    StopReport();
    StartReport("rewarded");
}

void AdWrapperAndroidIOS::OnAdsDidError(const std::string& message) {
    engine::Log::Error(engine::Format("AdWrapperAndroidIOS: error: {0}", message));
}

engine::Routine AdWrapperAndroidIOS::LoadAfter(float seconds, bool interstitial) {
    co_await engine::WaitForSeconds{seconds};
    if (interstitial)
        LoadInterstitial();
    else
        LoadRewardedAd();
}

void AdWrapperAndroidIOS::StartReport(const std::string& adType) {
    reportRoutine_ = StartRoutine(ReportRoutine(lastPlacement, adType));
}

void AdWrapperAndroidIOS::StopReport() {
    // The handle is emptied as it is passed on, so a second stop in a row does nothing.
    if (reportRoutine_) StopRoutine(std::exchange(reportRoutine_, {}));
}

engine::Routine AdWrapperAndroidIOS::ReportRoutine(std::string, std::string) {
    // The second is measured in real time, so a paused or slowed game does not hold the report
    // back.
    co_await engine::NextFrame{};
    co_await engine::WaitForSecondsRealtime{1};
    // Cleared before the handlers run: a handler that starts a new report keeps its handle, and
    // one that stops reports does not reach this routine.
    reportRoutine_ = {};
    // Interstitial reports go through the rewarded report as well.
    if (onShowRewardedAd_)
        onShowRewardedAd_.Invoke(true, isAdClicked ? "clicked" : isAdWatched ? "watched" : "canceled");
}

}  // namespace Tovarin
