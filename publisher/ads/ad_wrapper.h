#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/routines/routine.h"
#include "publisher/ads/i_ad_wrapper.h"

namespace Tovarin {

// Where the game finds its ad facade: one per game, made on first use.
class AdWrapper {
  public:
    // The game's facade; the first call makes it (null only without a running game).
    static IAdWrapper* Instanse();
    // Makes the object "AdWrapper" with the mobile facade, kept across scene loads, unless the game has
    // one already.
    static IAdWrapper* CreateWrapper();
    // The game's facade if it has one; makes none (for leaving it alone at shutdown).
    static IAdWrapper* Existing();
};

// Settings of a mediation network; nothing reads them while none is connected.
struct AdConfig {
    static constexpr const char* InterstitialAdUnitId = "0000000000000000";
    static constexpr const char* RewardedAdUnitId = "0000000000000000";
    static constexpr const char* BannerAdUnitId = "test";
    static constexpr const char* SdkKey = "";
};

// The facade in use. No mediation network is connected: an interstitial request reports at once that it
// was shown, a rewarded request only keeps its callbacks (the SDK bridge shows and pays rewarded videos).
// The mediation handlers are there for a network to call.
class AdWrapperAndroidIOS final : public engine::Behaviour, public IAdWrapper {
  public:
    static constexpr const char* kErrorFormat = "AdWrapperAndroidIOS: Max SDK error code: {0}";

    bool IsReadyInterstitial() const override { return true; }
    bool IsRewardedAdReady() const override { return true; }
    AdReport<bool>& OnShowInterstitial() override { return onShowInterstitial_; }
    AdReport<bool, std::string>& OnShowRewardedAd() override { return onShowRewardedAd_; }
    void TryShowInterstitial(const std::string& placement) override;
    void TryShowRewardedAd(const std::string& placement, PlacementCallback callbackSuccess,
                           PlacementCallback callbackFailure) override;
    void TryShowBanner() override {}
    void TryHideBanner() override {}

    void Activate() {}
    void Initialize() {}
    void InitializeInterstitialAds() {}
    void LoadInterstitial() {}
    void InitializeRewardedAds() {}
    void LoadRewardedAd() {}
    void InitializeBanner() {}
    // "1" while the cloud clock is initialized, else "0".
    static std::string GetConnectionString();

    // ---- mediation handlers ----
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayedEvent(const std::string& placement);
    void OnInterstitialClickedEvent() { isAdClicked = true; }
    void OnInterstitialDismissedEvent() {}
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent() {}
    void OnRewardedAdClickedEvent() { isAdClicked = true; }
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnAdsDidError(const std::string& message);
    void OnAdsDidStart(const std::string&) {}

    // Seconds before the next load after `retryAttempt` failures: 2, 4, ... 64.
    static float RetryDelay(int retryAttempt);

    // ---- state ----
    PlacementCallback _callbackSuccess;
    PlacementCallback _callbackFailure;
    std::string _curPlacement;
    bool _isErrorInterstitial = false;
    bool _isErrorRewarded = false;
    int retryAttempt = 0;
    bool isAdClicked = false;
    bool isAdWatched = false;
    std::string lastPlacement;

  private:
    engine::Routine LoadAfter(float seconds, bool interstitial);
    engine::Routine ReportRoutine(std::string placement, std::string adType);
    void StartReport(const std::string& adType);
    void StopReport();
    static bool InGameScene();

    AdReport<bool> onShowInterstitial_;
    AdReport<bool, std::string> onShowRewardedAd_;
    engine::RoutineHandle reportRoutine_;
};

}  // namespace Tovarin
