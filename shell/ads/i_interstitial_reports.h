#pragma once

#include <functional>

namespace Tovarin {

// The ad facade's interstitial reports (shown or not), for features that follow them from below the
// publisher layer. A handler is kept under its key; adding under the same key replaces it.
class IInterstitialReports {
  public:
    virtual ~IInterstitialReports() = default;
    virtual void AddInterstitialHandler(const void* key, std::function<void(bool shown)> handler) = 0;
    virtual void RemoveInterstitialHandler(const void* key) = 0;
};

}  // namespace Tovarin
