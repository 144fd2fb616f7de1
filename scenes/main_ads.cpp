/*
 * Creates the ad wrapper, then the objects carrying the delayer and the facade, and links the
 * facade to the result page.
 */
#include "scenes/main_ads.h"

#include "engine/core/game_object.h"
#include "meta/battlefield/result_page.h"
#include "publisher/ads/ad_wrapper.h"
#include "publisher/ads/ads_delayer.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_screens.h"

namespace Tovarin::Scenes {

void BuildAds(MainScreens& screens) {
    // The facade exists before anything subscribes to its reports.
    AdWrapper::CreateWrapper();
    engine::GameObject::Create("AdsDelayer")->AddComponent<AdsDelayer>();
    auto* facade = engine::GameObject::Create("AdsFacade")->AddComponent<AdsFacade>();
    // Without a result page only the link is skipped; the ad objects exist all the same.
    if (screens.resultPage) screens.resultPage->adsFacade = facade;
}

}  // namespace Tovarin::Scenes
