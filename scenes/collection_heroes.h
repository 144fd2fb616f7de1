#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace Tovarin {
class AnimationContent;
class HeroesPage;
class HeroViewPanel;
class UIPanel;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

inline constexpr const char* kHeroViewPage = "HeroView";
inline constexpr const char* kHeroSelectButton = "SelectHeroButton";
inline constexpr const char* kHeroUpgradeButton = "UpgradeHeroButton";
inline constexpr const char* kHeroRightButton = "NextHeroButton";
inline constexpr const char* kHeroLeftButton = "PreviousHeroButton";
inline constexpr const char* kHeroStatsButton = "HeroStatsButton";

// The heroes tab: the found heroes' cards above the locked ones'; `checkmark` marks its tab button.
HeroesPage* BuildHeroesTab(UIPanel& tab, engine::GameObject& checkmark);

// The hero panel, a page over the collection page that closes back to it, with its model stage (off in
// the world, far from the battlefield), spells, stats table and buttons; the menu animation kinds come
// from `animations` when given.
HeroViewPanel* BuildHeroView(MainScreens& screens, const AnimationContent* animations);

}  // namespace Tovarin::Scenes
