#pragma once

#include <string_view>

#include "engine/core/game_object.h"
#include "meta/battlefield/i_ads_facade.h"

namespace Tovarin {

// The battlefield's two ad requests: the full-screen video goes to the SDK bridge, the interstitial to
// the game's ad facade (whose report starts the ad spacing again).
class AdsFacade final : public engine::Behaviour, public IAdsFacade {
  public:
    void ShowFullReward(std::string_view position) override;
    void TryShowInterstitial(std::string_view placement) override;
};

}  // namespace Tovarin
