#pragma once

#include <string_view>

namespace Tovarin {

// The two ad requests the battlefield makes; the publisher layer implements them.
class IAdsFacade {
  public:
    virtual ~IAdsFacade() = default;
    // The full-screen video shown with the result page; no callbacks.
    virtual void ShowFullReward(std::string_view position) = 0;
    // The interstitial of a placement (the after-battle one is "AfterButtle").
    virtual void TryShowInterstitial(std::string_view placement) = 0;
};

}  // namespace Tovarin
