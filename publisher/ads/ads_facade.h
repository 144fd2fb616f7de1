#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "meta/battlefield/i_ads_facade.h"
#include "shell/ads/i_interstitial_reports.h"

namespace Tovarin {

// The meta-game's ad requests: the full-screen video goes to the SDK bridge, the interstitial to the
// game's ad facade (whose report starts the ad spacing again), a placed rewarded video to both.
class AdsFacade final : public engine::Behaviour, public IAdsFacade, public IInterstitialReports {
  public:
    void ShowFullReward(std::string_view position) override;
    void TryShowInterstitial(std::string_view placement) override;
    void ShowPlacedReward(std::string_view placement, std::string_view position,
                          std::function<void()> reward) override;
    // Kept on the game's ad facade; none: nothing is reported.
    void AddInterstitialHandler(const void* key, std::function<void(bool shown)> handler) override;
    void RemoveInterstitialHandler(const void* key) override;
};

}  // namespace Tovarin
