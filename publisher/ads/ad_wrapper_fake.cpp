/*
 * Plays a network's part without showing anything: when the flag is on, a request runs its
 * handlers before it returns, and when it is off, the request ends with no callback, report or log
 * line.
 */
#include "publisher/ads/ad_wrapper_fake.h"

#include "engine/core/log.h"
#include "engine/text/composite_format.h"

namespace Tovarin {

void AdWrapperFake::TryShowInterstitial(const std::string& placement) {
    if (!_isAdShow) return;
    onShowInterstitial_.Invoke(true);
    engine::Log::Info(engine::Format("AdWrapperFake: Interstitial Ad Show. Placement: {0}", placement));
}

void AdWrapperFake::TryShowRewardedAd(const std::string& placement, PlacementCallback callbackSuccess,
                                      PlacementCallback) {
    if (!_isAdShow) return;
    // Paid before reported, so report handlers run after the reward is granted. An empty callback
    // is skipped, as calling an empty std::function throws.
    if (callbackSuccess) callbackSuccess(placement);
    onShowRewardedAd_.Invoke(true, placement);
    engine::Log::Info(engine::Format("AdWrapperFake: Rewarded Ad Show. Placement: {0}", placement));
}

}  // namespace Tovarin
