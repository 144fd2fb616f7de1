/*
 * Answers both readiness questions from one flag fixed at construction, and holds the two reports
 * that callers subscribe to by reference. The request methods read the same flag, so readiness and
 * outcome cannot disagree.
 */
#pragma once

#include <string>

#include "publisher/ads/i_ad_wrapper.h"

namespace Tovarin {

// A facade that shows every ad at once when `isAdShow` is set and none when not.
class AdWrapperFake final : public IAdWrapper {
  public:
    explicit AdWrapperFake(bool isAdShow) : _isAdShow(isAdShow) {}

    bool IsReadyInterstitial() const override { return _isAdShow; }
    bool IsRewardedAdReady() const override { return _isAdShow; }
    AdReport<bool>& OnShowInterstitial() override { return onShowInterstitial_; }
    AdReport<bool, std::string>& OnShowRewardedAd() override { return onShowRewardedAd_; }
    void TryShowInterstitial(const std::string& placement) override;
    void TryShowRewardedAd(const std::string& placement, PlacementCallback callbackSuccess,
                           PlacementCallback callbackFailure) override;
    // Banners have no report or callback in the interface, so doing nothing leaves no caller
    // waiting.
    void TryShowBanner() override {}
    void TryHideBanner() override {}

  private:
    bool _isAdShow;
    AdReport<bool> onShowInterstitial_;
    AdReport<bool, std::string> onShowRewardedAd_;
};

}  // namespace Tovarin
