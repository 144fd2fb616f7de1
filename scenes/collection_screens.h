#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace Tovarin {
class AnimationContent;
class GameStyle;
class HeroesPage;
class HeroViewPanel;
class GameStylesContent;
class TroopsPage;
class TroopViewPanel;
class UIPanel;
class UIStateController;
}  // namespace Tovarin

namespace Tovarin::Scenes {

struct MainScreens;

// The collection screen of the main canvas: a page reached from the home page with its tabs under a
// local screen controller (the heroes tab and the troops tab with their cards), the hero and troop views
// that open over it, and the buttons that choose the battle's style and scenery (on the
// collection page and on the pause page, so a running battle can be restyled).
struct CollectionScreens {
    static constexpr const char* kPage = "CollectionPage";
    static constexpr const char* kTroopsView = "TroopsView";
    static constexpr const char* kHeroesTab = "HeroesTab";
    static constexpr const char* kTroopsTab = "TroopsTab";
    // On the home page.
    static constexpr const char* kCollectionButton = "CollectionButton";
    static constexpr const char* kHeroesTabButton = "HeroesTabButton";
    static constexpr const char* kTroopsTabButton = "TroopsTabButton";
    // The object the location objects sit under.
    static constexpr const char* kScenery = "Scenery";

    // "Style_" + the style's name.
    static std::string StyleButtonName(const GameStyle& style);
    // "Location_" + the scenery object's name.
    static std::string LocationButtonName(const std::string& location);

    UIPanel* page = nullptr;
    UIStateController* tabs = nullptr;
    TroopsPage* troopsPage = nullptr;
    TroopViewPanel* troopView = nullptr;
    HeroesPage* heroesPage = nullptr;
    HeroViewPanel* heroView = nullptr;
};

// "Scenery" with one object per location the styles name, the start style's active and the others
// hidden; the styles are pointed at them.
engine::GameObject* BuildStyleScenery(GameStylesContent& styles);

// Adds the collection screens and the style buttons to the main canvas while it is still inactive; call
// after BuildStyleScenery.
CollectionScreens BuildCollectionScreens(MainScreens& screens, const GameStylesContent& styles,
                                         const AnimationContent* animations = nullptr);

}  // namespace Tovarin::Scenes
