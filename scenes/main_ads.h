#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

// The ad facade of the game (made once, kept across scene loads), the ad spacing that holds back the
// after-battle interstitial, and the result page's ad requests through them. Call once the screens stand.
void BuildAds(MainScreens& screens);

}  // namespace Tovarin::Scenes
