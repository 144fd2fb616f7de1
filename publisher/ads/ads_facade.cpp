/*
 * Forwards ad requests to the ad facade and the SDK bridge, looking the target up anew on each
 * call and keeping no state of its own. A request whose target is null is dropped without telling
 * the caller.
 */
#include "publisher/ads/ads_facade.h"

#include <memory>
#include <string>
#include <utility>

#include "publisher/ads/ad_wrapper.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin {

void AdsFacade::ShowFullReward(std::string_view position) {
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->ShowFullReward(position);
}

void AdsFacade::TryShowInterstitial(std::string_view placement) {
    if (IAdWrapper* ads = AdWrapper::Instanse()) ads->TryShowInterstitial(std::string(placement));
}

void AdsFacade::ShowPlacedReward(std::string_view placement, std::string_view position,
                                 std::function<void()> reward) {
    // Both the facade and the bridge may report the same video; it pays once.
    auto once = std::make_shared<std::function<void()>>(std::move(reward));
    auto pay = [once] {
        // The shared function is emptied before it runs, so a second report, even one made from
        // inside the reward, finds null and does nothing.
        std::function<void()> action = std::exchange(*once, nullptr);
        if (action) action();
    };
    if (IAdWrapper* ads = AdWrapper::Instanse()) {
        ads->TryShowRewardedAd(
            std::string(placement), [pay](const std::string&) { pay(); }, nullptr);
    }
    // With neither target present, `reward` is never called.
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->ShowReward(position, pay);
}

void AdsFacade::AddInterstitialHandler(const void* key, std::function<void(bool shown)> handler) {
    // Adding again under the same `key` replaces the earlier handler, so repeated subscriptions
    // don't double the reports.
    if (IAdWrapper* ads = AdWrapper::Instanse()) ads->OnShowInterstitial().Add(key, std::move(handler));
}

void AdsFacade::RemoveInterstitialHandler(const void* key) {
    if (IAdWrapper* ads = AdWrapper::Instanse()) ads->OnShowInterstitial().Remove(key);
}

}  // namespace Tovarin
