/*
 * Passes each request on if its receiver exists and otherwise drops it silently; the placement is
 * copied because the ad facade takes a std::string.
 */
#include "publisher/ads/ads_facade.h"

#include <string>

#include "publisher/ads/ad_wrapper.h"
#include "publisher/sdk/xanqo_sdk_manager.h"

namespace Tovarin {

void AdsFacade::ShowFullReward(std::string_view position) {
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) bridge->ShowFullReward(position);
}

void AdsFacade::TryShowInterstitial(std::string_view placement) {
    if (IAdWrapper* ads = AdWrapper::Instanse()) ads->TryShowInterstitial(std::string(placement));
}

}  // namespace Tovarin
