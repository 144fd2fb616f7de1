#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace Tovarin {

// A report callback that many may hear: each subscriber adds its own handler under a key and removes it
// the same way. A throwing handler is logged and the others are still called.
template <class... Args>
class AdReport {
  public:
    using Handler = std::function<void(Args...)>;

    // Replaces the handler already added under the same key.
    void Add(const void* key, Handler handler) {
        Remove(key);
        handlers_.push_back({key, std::move(handler)});
    }
    void Remove(const void* key) {
        std::erase_if(handlers_, [key](const Entry& e) { return e.key == key; });
    }
    bool Contains(const void* key) const {
        for (const Entry& entry : handlers_)
            if (entry.key == key) return true;
        return false;
    }
    // Set when anyone listens.
    explicit operator bool() const { return !handlers_.empty(); }

    void Invoke(Args... args) const {
        // A copy: a handler may add or remove handlers while the report runs.
        std::vector<Entry> handlers = handlers_;
        for (const Entry& entry : handlers) {
            try {
                entry.handler(args...);
            } catch (const std::exception& error) {
                engine::Log::Error(std::string("Ad report handler failed: ") + error.what());
            } catch (...) {
                engine::Log::Error("Ad report handler failed with an unknown exception");
            }
        }
    }

  private:
    struct Entry {
        const void* key;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

// The game's ad requests by placement, and the two reports of shown ads that drive the ad spacing.
class IAdWrapper {
  public:
    using PlacementCallback = std::function<void(const std::string&)>;

    virtual ~IAdWrapper() = default;
    virtual bool IsReadyInterstitial() const = 0;
    virtual bool IsRewardedAdReady() const = 0;
    // Shown (true) or not.
    virtual AdReport<bool>& OnShowInterstitial() = 0;
    // Shown, and the result ("clicked", "watched", "canceled", or the placement).
    virtual AdReport<bool, std::string>& OnShowRewardedAd() = 0;
    virtual void TryShowInterstitial(const std::string& placement) = 0;
    virtual void TryShowRewardedAd(const std::string& placement, PlacementCallback callbackSuccess,
                                   PlacementCallback callbackFailure) = 0;
    virtual void TryShowBanner() = 0;
    virtual void TryHideBanner() = 0;
};

// The placements the game asks for.
namespace AdPlacements {
inline constexpr const char* kSoftAd = "softad";
inline constexpr const char* kTripleResultReward = "tripleResultReward";
inline constexpr const char* kSkipLootBoxTime = "skipLootBoxTime";
inline constexpr const char* kAfterBattle = "AfterButtle";
}  // namespace AdPlacements

}  // namespace Tovarin
