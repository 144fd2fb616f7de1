/*
 * Assembles the collection part of the main canvas: the scenery objects, the collection page with
 * its two tabs, the troop view, the hero panel and the style buttons. BuildStyleScenery comes
 * first, because it points the styles at the objects that the location buttons need.
 * BuildCollectionScreens then makes the panels, fills them through the tab and view builders and
 * adds their states. Two controllers are involved: the main one switches whole pages, and a second
 * one on the Tabs object switches the tabs. The result is a set of plain pointers to objects that
 * live in the canvas tree.
 */
#include "scenes/collection_screens.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "battle/styles/game_style.h"
#include "battle/styles/game_style_button.h"
#include "battle/styles/game_styles_content.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/collection/troop_card.h"
#include "meta/collection/troop_stats_ui_info.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/collection/troops_page.h"
#include "scenes/collection_heroes.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/screen_graph_loader.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// A button that fires a screen trigger, counting only while its panel is open.
void MakeTriggerButton(const std::string& name, engine::GameObject* parent, const std::string& caption,
                       const std::string& trigger, UIStateController* controller = nullptr) {
    UIPanelButton* panelButton = MakePanelButton(*MakeButton(name, parent, caption), trigger);
    // With a controller given, the trigger goes to that one, which is how the tab buttons drive
    // the tabs and not the main screens. Otherwise the button keeps what MakePanelButton set up.
    if (controller) panelButton->uiStateController = controller;
}

// The object is switched off before the component is added, so the panel starts hidden and
// whatever is built on it joins an inactive object. BuildTroopView calls ForceConstruct by hand
// for that reason.
UIPanel* MakePanel(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = UiObject(name, parent);
    object->SetActive(false);
    return object->AddComponent<UIPanel>();
}

// Gives the state's first panel, or null when the state is unknown or has no panels. Callers test
// the result and leave out their buttons when it is null.
UIPanel* PanelOf(const UIStateController& controller, const char* state) {
    UIStateController::State* found = controller.FindState(state);
    return found && !found->uiPanels.empty() ? found->uiPanels.front().get() : nullptr;
}

// The distinct scenery names of the styles, in file order.
std::vector<std::string> Locations(const GameStylesContent& styles) {
    // The set remembers what was seen while the vector keeps the order. Styles with the locations
    // A, none, B, A give A, B.
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const GameStylePtr& style : styles.styles())
        if (!style->locationName.empty() && seen.insert(style->locationName).second)
            names.push_back(style->locationName);
    return names;
}

// One button per style and one per scenery object.
void MakeStyleButtons(engine::GameObject* parent, const GameStylesContent& styles) {
    // Called for the collection page and again for the pause page, so the same button names occur
    // in both. A search by name has to start from the right page.
    engine::GameObject* bar = UiObject("Styles", parent);
    bar->AddComponent<engine::HorizontalLayoutGroup>();
    for (const GameStylePtr& style : styles.styles()) {
        engine::Button* button = MakeButton(CollectionScreens::StyleButtonName(*style), bar, style->name());
        auto* choice = button->gameObject().AddComponent<GameStyleButton>();
        // A button carries either a style or a location. The first loop sets gameStyle and the
        // second sets location.
        choice->gameStyle = style;
        choice->button = button;
    }
    // A second pass puts the location buttons after all the style buttons in the row.
    std::set<std::string> made;
    for (const GameStylePtr& style : styles.styles()) {
        engine::GameObject* location = style->location.get();
        // Styles have no location object until BuildStyleScenery has bound them, and such styles
        // get no button. The null test comes first, so a skipped style does not use up its name: a
        // later style with the same name and a bound object still gets the button.
        if (!location || !made.insert(style->locationName).second) continue;
        engine::Button* button =
            MakeButton(CollectionScreens::LocationButtonName(style->locationName), bar, style->locationName);
        auto* choice = button->gameObject().AddComponent<GameStyleButton>();
        choice->location = location;
        choice->button = button;
    }
}

// The name serves as both the object's name and the visible title. Only the value text is handed
// to the component, so the title stays as set here.
TroopStatsUIInfo* MakeStat(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* row = UiObject(name, parent);
    MakeText("Title", row, name);
    auto* info = row->AddComponent<TroopStatsUIInfo>();
    info->statValueText = MakeText("Value", row);
    return info;
}

engine::Template TroopCardTemplate() {
    return engine::Template("TroopCard", [](engine::GameObject& object) {
        // The same size is written again as the cell size in BuildTroopsTab; change both together.
        engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(150, 190));
        auto* picture = object.AddComponent<engine::Image>();
        picture->set_color(Looks::kFace);
        auto* button = object.AddComponent<engine::Button>();
        button->targetGraphic = picture;
        auto* card = object.AddComponent<TroopCard>();
        card->button = button;
        // The troop's picture, its rarity in the corner and its name under it.
        engine::GameObject* icon = UiObject("Icon", &object);
        Pin(*icon, engine::Vector2(0.5f, 1), engine::Vector2(0, -8), engine::Vector2(124, 124));
        card->squadImage = icon->AddComponent<engine::Image>();
        engine::GameObject* rarity = UiObject("Rarity", &object);
        Pin(*rarity, engine::Vector2(1, 1), engine::Vector2(-4, -4), engine::Vector2(32, 32));
        card->squadRarityImage = rarity->AddComponent<engine::Image>();
        card->squadRarityImage->set_color(Looks::kGold);
        card->squadNameText = MakeText("Name", &object);
        StyleText(*card->squadNameText, 22, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
        Pin(card->squadNameText->gameObject(), engine::Vector2(0.5f, 0), engine::Vector2(0, 4),
            engine::Vector2(146, 52));
    });
}

// The troops tab: found types first, the others below.
TroopsPage* BuildTroopsTab(UIPanel& tab, engine::GameObject& checkmark) {
    engine::GameObject* object = &tab.gameObject();
    // The grids as wide as the tab, each as tall as its cards.
    auto* column = object->AddComponent<engine::VerticalLayoutGroup>();
    // The column sets the width and height of both grids, so neither gets a size of its own here.
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    column->childControlHeight = true;
    column->spacing = 24;
    // The page is wired but not asked for its cards, unlike BuildHeroesTab, which ends with Pick.
    auto* page = object->AddComponent<TroopsPage>();
    // Made before the other grid so that it stands above it in the column.
    engine::GameObject* found = UiObject("Found", object);
    engine::GameObject* notFound = UiObject("NotFound", object);
    // Cards at their own size, in rows.
    for (engine::GameObject* grid : {found, notFound}) {
        auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
        layout->cellSize = engine::Vector2(150, 190);
        layout->spacing = engine::Vector2(12, 12);
    }
    page->foundTroopTarget = found;
    page->notFoundTroopTarget = notFound;
    page->troopCardTemplate = TroopCardTemplate();
    page->checkmark = &checkmark;
    return page;
}

// The troop view: name, icon, texts, the level pips or badge with the level steps, and the stat table.
TroopViewPanel* BuildTroopView(UIPanel& panel) {
    engine::GameObject* object = &panel.gameObject();
    auto* view = object->AddComponent<TroopViewPanel>();
    view->troopNameText = MakeText("Name", object);
    view->troopIcon = UiObject("Icon", object)->AddComponent<engine::Image>();
    view->descriptionText = MakeText("Description", object);
    view->additionalDescriptionText = MakeText("AdditionalDescription", object);
    engine::GameObject* levels = UiObject("Level", object);
    levels->AddComponent<engine::HorizontalLayoutGroup>();
    // The upper bound is included, so there is one object more than kMaxPipsLevel, and an object's
    // index matches the number in its name. A maximum of 3 would give four, "Pip 0" to "Pip 3".
    for (int i = 0; i <= TroopViewPanel::kMaxPipsLevel; ++i)
        view->draggetLevelView.emplace_back(UiObject("Pip " + std::to_string(i), levels));
    // The badge sits in the same row as the pips. Both are left active, and the view holds
    // pointers to both so that it can choose between them.
    engine::GameObject* badge = UiObject("LevelBadge", levels);
    view->draggLevel = badge;
    view->draggLevelText = MakeText("Number", badge);
    // Neither step button gets an action here. The view wires them in ForceConstruct, so both
    // fields must be set before that call.
    view->previousButton = MakeButton("PreviousLevelButton", object, "<");
    view->nextLevel = MakeButton("NextLevelButton", object, ">");
    engine::GameObject* stats = UiObject("Stats", object);
    stats->AddComponent<engine::VerticalLayoutGroup>();
    view->healthInfo = MakeStat("Health", stats);
    view->attackInfo = MakeStat("Attack", stats);
    view->defenseInfo = MakeStat("Defense", stats);
    view->attackSpeedInfo = MakeStat("AttackSpeed", stats);
    view->countInfo = MakeStat("Count", stats);
    MakeTriggerButton(MainScreens::kBackButton, object, "Back", "Back");
    // The first panel becomes the instance and wires its level steps when the screens are built.
    view->ForceConstruct();
    return view;
}

}  // namespace

std::string CollectionScreens::StyleButtonName(const GameStyle& style) {
    return "Style_" + style.name();
}

std::string CollectionScreens::LocationButtonName(const std::string& location) {
    return "Location_" + location;
}

engine::GameObject* BuildStyleScenery(GameStylesContent& styles) {
    engine::GameObject* scenery = engine::GameObject::Create(CollectionScreens::kScenery);
    // The first style decides which scenery is visible at the start. With no styles nothing is
    // created, and if the first style names no location, every object starts hidden, because
    // Locations leaves out empty names.
    std::string start = styles.styles().empty() ? std::string() : styles.styles().front()->locationName;
    for (const std::string& name : Locations(styles))
        engine::GameObject::Create(name, scenery)->SetActive(name == start);
    // Finds an object by its name among the children of the scenery. Locations returned each name
    // once, so there is one match at most, and styles that share a name get the same object. An
    // unknown name gives null, which MakeStyleButtons skips.
    styles.BindLocations([scenery](const std::string& name) -> engine::GameObject* {
        for (size_t i = 0; i < scenery->childCount(); ++i)
            if (scenery->GetChild(i)->name() == name) return scenery->GetChild(i);
        return nullptr;
    });
    return scenery;
}

CollectionScreens BuildCollectionScreens(MainScreens& screens, const GameStylesContent& styles,
                                         const AnimationContent* animations) {
    CollectionScreens collection;
    UIStateController* main = screens.controller;

    // Home: the way in.
    if (UIPanel* home = PanelOf(*main, "HomePage"))
        MakeTriggerButton(CollectionScreens::kCollectionButton, &home->gameObject(), "Collection",
                          CollectionScreens::kPage);

    // The page: back home, the tab bar, the tabs under their own controller, and the looks.
    collection.page = MakePanel(CollectionScreens::kPage, screens.root);
    engine::GameObject* pageObject = &collection.page->gameObject();
    MakeTriggerButton(MainScreens::kBackButton, pageObject, "Back", "Back");
    engine::GameObject* tabsObject = UiObject("Tabs", pageObject);
    UIPanel* heroesTab = MakePanel(CollectionScreens::kHeroesTab, tabsObject);
    MakeText("Title", &heroesTab->gameObject(), "Heroes");
    UIPanel* troopsTab = MakePanel(CollectionScreens::kTroopsTab, tabsObject);
    // The controller is local to the tabs, so changing tabs leaves the main controller's current
    // page alone.
    collection.tabs = tabsObject->AddComponent<UIStateController>();
    // The heroes tab comes first: leaving the troops tab always returns to it.
    collection.tabs->AddState(CollectionScreens::kHeroesTab, {engine::Ref<UIPanel>(heroesTab)});
    collection.tabs->AddState(CollectionScreens::kTroopsTab, {engine::Ref<UIPanel>(troopsTab)});
    // Relies on the order of the AddState calls above: the heroes tab is the first state and so
    // the one that opens.
    collection.tabs->autoLaunchFirstState = true;
    std::shared_ptr<const engine::StateGraph> tabsGraph = ScreenGraphLoader::LoadCollectionScreen();
    // Has to come after both states are added, since it compares the graph with the controller,
    // and before the move below, which leaves tabsGraph empty.
    ScreenGraphLoader::CheckAgainst(*tabsGraph, *collection.tabs);
    tabsObject->AddComponent<engine::Animator>()->SetGraph(std::move(tabsGraph));

    engine::GameObject* tabBar = UiObject("TabBar", pageObject);
    tabBar->AddComponent<engine::HorizontalLayoutGroup>();
    MakeTriggerButton(CollectionScreens::kHeroesTabButton, tabBar, "Heroes", CollectionScreens::kHeroesTab,
                      collection.tabs);
    MakeTriggerButton(CollectionScreens::kTroopsTabButton, tabBar, "Troops", CollectionScreens::kTroopsTab,
                      collection.tabs);
    // The checkmarks find their buttons by position: child 0 is the heroes button and child 1 the
    // troops button, in the order they were made above. A button inserted before them would shift
    // both marks.
    engine::GameObject* checkmark = UiObject("Checkmark", tabBar->GetChild(1));
    checkmark->SetActive(false);
    collection.troopsPage = BuildTroopsTab(*troopsTab, *checkmark);
    engine::GameObject* heroesCheckmark = UiObject("Checkmark", tabBar->GetChild(0));
    heroesCheckmark->SetActive(false);
    collection.heroesPage = BuildHeroesTab(*heroesTab, *heroesCheckmark);
    MakeStyleButtons(pageObject, styles);

    // The troop view opens over the page and closes back to it.
    UIPanel* view = MakePanel(CollectionScreens::kTroopsView, screens.root);
    // Fills the panel before its state is added to the main controller below.
    collection.troopView = BuildTroopView(*view);
    // There is no AddState for this view further down; BuildHeroView gets its panel from AddPage.
    collection.heroView = BuildHeroView(screens, animations);

    // The pause page restyles the running battle.
    if (UIPanel* pause = PanelOf(*main, "PausePage")) MakeStyleButtons(&pause->gameObject(), styles);

    // The same constant names the panel, this state and the trigger of the home page's button, so
    // the three cannot drift apart.
    main->AddState(CollectionScreens::kPage, {engine::Ref<UIPanel>(collection.page)});
    main->AddState(CollectionScreens::kTroopsView, {engine::Ref<UIPanel>(view)}, true);
    return collection;
}

}  // namespace Tovarin::Scenes
