#pragma once

namespace Tovarin {
class AnimationContent;
}

namespace Tovarin::Scenes {

struct MainScreens;

// The names of the mine's buttons, for the player (and the autoplay) to find on the home page.
inline constexpr const char* kMineButton = "MineButton";
inline constexpr const char* kClaimMineButton = "ClaimMineButton";
inline constexpr const char* kCloseMineButton = "CloseMineButton";

// The idle mine: its manager, the miners' little world far off the battlefield (mine, four waypoints, the
// chest and its coin pile), the camera that renders it for the menu, and on the home page the mine
// button with its panel (rates, accrued coins, claim and close). A campaign win restarts the miners.
// Call once the screens, the wallet, the campaign and the coin flight stand.
void BuildMine(MainScreens& screens, const AnimationContent& animations);

}  // namespace Tovarin::Scenes
