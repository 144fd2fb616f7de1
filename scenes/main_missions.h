#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

// The names a player (and the autoplay) looks for.
inline constexpr const char* kMissionsButton = "MissionsButton";
inline constexpr const char* kMissionsPage = "MissionsPage";
inline constexpr const char* kNormalAttackButton = "NormalAttackButton";
inline constexpr const char* kHardAttackButton = "HardAttackButton";

// The daily missions: their manager (an enemy source beside the campaign), the missions page with the
// countdown and the Normal and Hard cards, and the home page's Missions button. Call once the screens,
// the campaign and the battle manager stand.
void BuildMissions(MainScreens& screens);

}  // namespace Tovarin::Scenes
