#pragma once

namespace Tovarin {
class ArmyContent;
struct TrophyRoadContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The names a player (and the autoplay) looks for.
inline constexpr const char* kTrophyRoadButton = "TrophyRoadButton";
inline constexpr const char* kTrophyRoadPage = "TrophyRoad";
inline constexpr const char* kClaimRoadRewardButton = "ClaimRoadRewardButton";

// The trophy road: its controller with the authored levels, the XP sources, the home page's button with
// its level, bar, badge and XP particles, and the road page with a row per level. Call once the screens,
// the wallet, the heroes, the reward window and the VIP page stand.
void BuildTrophyRoad(MainScreens& screens, const TrophyRoadContent& road, const ArmyContent& army);

}  // namespace Tovarin::Scenes
