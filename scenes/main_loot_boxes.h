#pragma once

namespace Tovarin {
class AudioContent;
class LootBox;
class LootBoxPanel;
struct LootBoxesContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The home page's box buttons and the box panel that opens over the home page (trigger "LootBoxPanel",
// left by "Back"). A button shows while the wallet holds boxes of its kind.
inline constexpr const char* kTroopBoxButton = "TroopBoxButton";
inline constexpr const char* kHeroBoxButton = "HeroBoxButton";
inline constexpr const char* kLootBoxPanelPage = "LootBoxPanel";
inline constexpr const char* kLootBoxVideoButton = "LootBoxVideoButton";
inline constexpr const char* kLootBoxGemsButton = "LootBoxGemsButton";

struct MainLootBoxes {
    LootBox* troopBox = nullptr;
    LootBox* heroBox = nullptr;
    LootBoxPanel* panel = nullptr;
};

// Builds the buttons and the panel; call once the screens stand and before the wallet is constructed, which
// takes the two buttons as its box seams.
MainLootBoxes BuildLootBoxes(MainScreens& screens, const LootBoxesContent& content,
                             const AudioContent& audio);

// The panel's video goes through the game's ad facade; call once it is built.
void ConnectLootBoxAds(const MainLootBoxes& boxes);

}  // namespace Tovarin::Scenes
