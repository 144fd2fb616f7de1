#pragma once

#include <functional>
#include <string_view>

namespace Tovarin {

// The ad requests the meta-game's pages make; the publisher layer implements them.
class IAdsFacade {
  public:
    virtual ~IAdsFacade() = default;
    // The full-screen video shown with the result page and the shop; no callbacks.
    virtual void ShowFullReward(std::string_view position) = 0;
    // The interstitial of a placement (the after-battle one is "AfterButtle").
    virtual void TryShowInterstitial(std::string_view placement) = 0;
    // A rewarded video for `placement` ("softad", "skipLootBoxTime", "tripleResultReward"): registered
    // with the ad facade under the placement, then asked of the SDK bridge at `position`. `reward` runs
    // at most once, on the main thread, whichever of the two reports the video watched.
    virtual void ShowPlacedReward(std::string_view placement, std::string_view position,
                                  std::function<void()> reward) = 0;
};

}  // namespace Tovarin
