#pragma once

namespace Tovarin::Scenes {

struct MainScreens;

// The battle statistics, and in developer builds the cheat buttons on the settings page.
void BuildAnalytics(MainScreens& screens);

// The names of the cheat buttons the scene holds; none in a default build.
inline constexpr const char* kCheatButtons[] = {"CheatOpenAllHeroes", "CheatAddTroopBox", "CheatAddHeroBox"};

}  // namespace Tovarin::Scenes
