/*
 * Tests the troops tab, its cards and the troop panel together on a small hand-built scene.
 * CollectionWorld puts an animator and a screen controller on the root, with the page and the
 * panel below it, and wakes the root once the fields are set; the page stays inactive until a test
 * shows it. The panel tests call OpenTroops or SetLevel and compare short strings from LevelView
 * and Stats, while the page tests switch the page on and off and read the groups' children.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/collection/register_meta_collection_types.h"
#include "meta/collection/troop_card.h"
#include "meta/collection/troop_stats_ui_info.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/collection/troops_page.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {
namespace {

using army_test::ArmyWorld;

// The graph starts in Cards, and any state goes to TroopsView on the trigger, so finding it in
// TroopsView proves that OpenTroops fired. The trigger's name has to match
// TroopViewPanel::kOpenTrigger.
constexpr const char* kCollectionGraph = R"({
  "name": "Collection",
  "defaultState": "Cards",
  "triggers": ["TroopsView"],
  "states": [ { "name": "Cards" }, { "name": "TroopsView" } ],
  "anyStateTransitions": [ { "trigger": "TroopsView", "to": "TroopsView" } ]
})";

engine::Text* AddText(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
}

TroopStatsUIInfo* AddStat(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* info = object->AddComponent<TroopStatsUIInfo>();
    info->statValueText = object->AddComponent<engine::Text>();
    return info;
}

// The collection screen over the army world: a local controller with the two tabs, the troops page and
// the troop panel, built like the scene would (fields set before the objects wake).
class CollectionWorld {
  public:
    CollectionWorld() {
        // The types have to be in the registry before the components below are created and woken.
        RegisterMetaCollectionTypes();
        army.manager->squadInfos = {army.swordsman, army.archer, spearman, cavalry};

        root = engine::GameObject::Create("Collection");
        root->SetActive(false);
        // The panel looks for the animator on the hierarchy's root and the page looks for the
        // controller from its parent up, so both go on this object.
        graph = root->AddComponent<engine::Animator>();
        graph->SetGraph(
            std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(kCollectionGraph, "c")));
        screens = root->AddComponent<UIStateController>();
        screens->AddState("HeroesTab", {});
        screens->AddState("TroopsTab", {});

        engine::GameObject* pageObject = engine::GameObject::Create("TroopsPage", root);
        // Inactive on its own, so waking the root does not show the tab; each page test does that
        // itself.
        pageObject->SetActive(false);
        page = pageObject->AddComponent<TroopsPage>();
        found = engine::GameObject::Create("Found", pageObject);
        notFound = engine::GameObject::Create("NotFound", pageObject);
        page->foundTroopTarget = found;
        page->notFoundTroopTarget = notFound;
        page->checkmark = engine::GameObject::Create("Checkmark", root);
        page->troopCardTemplate = engine::Template("TroopCard", [](engine::GameObject& object) {
            object.AddComponent<engine::Button>();
            auto* card = object.AddComponent<TroopCard>();
            card->squadImage = object.AddComponent<engine::Image>();
            card->squadNameText = AddText(&object, "Name");
        });

        engine::GameObject* panelObject = engine::GameObject::Create("TroopViewPanel", root);
        panel = panelObject->AddComponent<TroopViewPanel>();
        panel->troopNameText = AddText(panelObject, "TroopName");
        panel->descriptionText = AddText(panelObject, "Description");
        panel->additionalDescriptionText = AddText(panelObject, "Additional");
        panel->troopIcon = panelObject->AddComponent<engine::Image>();
        // Four pips cover levels 0 to 3, the last being kMaxPipsLevel; higher levels use the
        // badge.
        for (int i = 0; i < 4; ++i)
            panel->draggetLevelView.emplace_back(engine::GameObject::Create("Pip", panelObject));
        panel->draggLevel = engine::GameObject::Create("Badge", panelObject);
        panel->draggLevelText = AddText(panel->draggLevel.get(), "BadgeText");
        panel->nextLevel = engine::GameObject::Create("Next", panelObject)->AddComponent<engine::Button>();
        panel->previousButton =
            engine::GameObject::Create("Previous", panelObject)->AddComponent<engine::Button>();
        panel->healthInfo = AddStat(panelObject, "Health");
        panel->attackInfo = AddStat(panelObject, "Attack");
        panel->defenseInfo = AddStat(panelObject, "Defense");
        panel->attackSpeedInfo = AddStat(panelObject, "AttackSpeed");
        panel->countInfo = AddStat(panelObject, "Count");
        // Waking comes last because the panel's Construct hooks the next and previous buttons and
        // would skip them if they were still unset.
        root->SetActive(true);
        army.Step();
    }

    // "1" for pip 1 shown, "1 2" for two pips, "#5" for the badge with 5.
    std::string LevelView() const {
        // Shown pips are numbered by how many came before, not by position: with only the first
        // and third lit the text would still be "1 2".
        std::string view;
        int shown = 0;
        for (const auto& pip : panel->draggetLevelView)
            if (pip->activeSelf()) {
                view += shown ? " " : "";
                view += std::to_string(++shown);
            }
        if (panel->draggLevel->activeSelf()) view += "#" + panel->draggLevelText->text();
        return view;
    }
    std::vector<std::string> Stats() const {
        std::vector<std::string> stats;
        for (const auto* info : {&panel->healthInfo, &panel->attackInfo, &panel->defenseInfo,
                                 &panel->attackSpeedInfo, &panel->countInfo})
            stats.push_back((*info)->statValueText->text());
        return stats;
    }
    static std::vector<std::string> Names(engine::GameObject* group) {
        std::vector<std::string> names;
        for (size_t i = 0; i < group->childCount(); ++i)
            names.push_back(group->GetChild(i)->GetComponent<TroopCard>()->squadInfo->name());
        return names;
    }

    // Declared before the army, so the folder exists when the army world is built and goes away
    // after it.
    army_test::TempDataFolder folder;  // a new game: nothing found yet
    ArmyWorld army;
    // Three builds of 1, 3 and 5 units, which the stat table test expects for levels 0, 1 and 2.
    std::shared_ptr<SquadInfo> spearman = army_test::MakeType("Spearman", {{4}, {3, 4, 5}, {1, 3, 4, 5, 7}});
    std::shared_ptr<SquadInfo> cavalry = army_test::MakeType("Cavalry", {{4}});
    engine::GameObject* root = nullptr;
    engine::Animator* graph = nullptr;
    UIStateController* screens = nullptr;
    TroopsPage* page = nullptr;
    engine::GameObject* found = nullptr;
    engine::GameObject* notFound = nullptr;
    TroopViewPanel* panel = nullptr;
};

TEST(TroopViewPanel, ATypeOwnedNowhereOpensAtLevelOneWithBothButtonsOffAndLogs) {
    CollectionWorld world;
    engine::CapturingLogSink log;
    world.panel->OpenTroops(world.cavalry);

    EXPECT_EQ(world.panel->maximumLevel, 0);
    EXPECT_EQ(world.LevelView(), "1");
    EXPECT_FALSE(world.panel->previousButton->interactable());
    EXPECT_FALSE(world.panel->nextLevel->interactable());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Get maximum level of Cavalry from found SquadsInfos was failed"));
    EXPECT_EQ(world.panel->troopNameText->text(),
              engine::Localization::Instance().GetText("Troop_Cavalry_Name"));
    EXPECT_EQ(world.panel->descriptionText->text(),
              engine::Localization::Instance().GetText("Troop_Cavalry_Description"));
    EXPECT_EQ(world.panel->additionalDescriptionText->text(), "Additional info");
    // OpenTroops just sets the trigger; the graph gets a frame to change state before the check.
    world.army.Step();
    EXPECT_EQ(world.graph->GetCurrentStateName(), "TroopsView");
}

TEST(TroopViewPanel, OwnedLevelsTwoAndFourStepFromOneToFourOnly) {
    CollectionWorld world;
    // Levels are 0-based, so 1 and 3 are the second and fourth. One squad lies in the inventory
    // and the other on the field, so a limit of 3 shows that the field is searched; the archer's 6
    // would raise it if types were mixed up.
    world.army.ours.inventory->squads.push_back(Squad(world.spearman, 1));
    world.army.ours.field->CellAt(2, 3)->currentSquad = Squad(world.spearman, 3);
    world.army.ours.field->CellAt(4, 4)->currentSquad = Squad(world.army.archer, 6);  // another type
    world.panel->OpenTroops(world.spearman);
    ASSERT_EQ(world.panel->maximumLevel, 3);

    struct Step {
        engine::Button* button;
        const char* view;
        bool previous, next;
    };
    engine::Button* up = world.panel->nextLevel.get();
    engine::Button* down = world.panel->previousButton.get();
    // From level 0, three steps up reach the limit of 3 and the fourth changes nothing; three
    // steps down return to 0 and the last changes nothing. Each row holds the view and the
    // previous and next button states after its click.
    const Step steps[] = {{up, "1 2", true, true},      {up, "1 2 3", true, true},
                          {up, "1 2 3 4", true, false}, {up, "1 2 3 4", true, false},
                          {down, "1 2 3", true, true},  {down, "1 2", true, true},
                          {down, "1", false, true},     {down, "1", false, true}};
    for (const Step& s : steps) {
        s.button->Click();
        SCOPED_TRACE(s.view);
        EXPECT_EQ(world.LevelView(), s.view);
        EXPECT_EQ(down->interactable(), s.previous);
        EXPECT_EQ(up->interactable(), s.next);
    }
}

TEST(TroopViewPanel, LevelFiveAndAboveShowTheBadge) {
    CollectionWorld world;
    world.panel->OpenTroops(world.spearman);
    struct Case {
        int level;
        const char* view;
    };
    // Level 3 is the last with pips. Nothing is owned here, so all three levels lie above
    // maximumLevel, which SetLevel does not check.
    for (const Case& c : {Case{3, "1 2 3 4"}, Case{4, "#5"}, Case{11, "#12"}}) {
        world.panel->SetLevel(c.level);
        EXPECT_EQ(world.LevelView(), c.view);
    }
}

TEST(TroopViewPanel, TheStatTableShowsTheLevelsStatsAndUnitCount) {
    CollectionWorld world;
    // The values are health, defense, damage and attack speed; the table shows damage ahead of
    // defense, which is why the last check reads 12 before 3.
    world.spearman->unitStats = {120, 3, 12, 1.5f};
    world.panel->OpenTroops(world.spearman);
    for (int level : {0, 1, 2}) {
        world.panel->SetLevel(level);
        // Expected stats come from the type itself, so this checks the display and not how stats
        // grow; attack speed is 1.5 at each of these levels.
        UnitStats stats = world.spearman->GetStatsForLevel(level);
        const char* units[] = {"1", "3", "5"};
        EXPECT_EQ(world.Stats(),
                  (std::vector<std::string>{std::to_string(stats.health), std::to_string(stats.damage),
                                            std::to_string(stats.defense), "1.5", units[level]}));
    }
    world.panel->SetLevel(0);
    EXPECT_EQ(world.Stats(), (std::vector<std::string>{"120", "12", "3", "1.5", "1"}));
}

TEST(TroopsPage, CardsGoToTheirGroupsRarestFirstAndAreRebuiltWhenShown) {
    CollectionWorld world;
    // Rarity then index decide the order; the k-th card of it goes to place (4 - 1 - k), clamped to the
    // last place of its group: Spearman, Swordsman, Archer, Cavalry end as Cavalry, Spearman, Swordsman.
    world.army.swordsman->rare = 0, world.army.swordsman->index = 1;
    world.spearman->rare = 0, world.spearman->index = 0;
    world.cavalry->rare = 2, world.cavalry->index = 3;
    world.army.archer->rare = 1, world.army.archer->index = 2;
    // A squad of a type makes it found; the archer gets none and stays in the other group.
    world.army.ours.inventory->squads.push_back(Squad(world.army.swordsman, 0));
    world.army.ours.inventory->squads.push_back(Squad(world.spearman, 0));
    world.army.ours.inventory->squads.push_back(Squad(world.cavalry, 0));

    // The second pass must find four cards again and not eight, which shows that the old ones are
    // removed.
    for (int shown = 0; shown < 2; ++shown) {
        world.page->gameObject().SetActive(true);
        SCOPED_TRACE(shown);
        // The found cards are created as Swordsman, Spearman, Cavalry. Spearman moves to min(3, 2)
        // = 2, then Swordsman to min(2, 2) = 2, and last Cavalry to min(0, 2) = 0, which gives the
        // order checked here.
        EXPECT_EQ(CollectionWorld::Names(world.found),
                  (std::vector<std::string>{"Cavalry", "Spearman", "Swordsman"}));
        EXPECT_EQ(CollectionWorld::Names(world.notFound), std::vector<std::string>{"Archer"});
        EXPECT_TRUE(world.page->checkmark->activeSelf());
        EXPECT_EQ(world.page->troopsCards.size(), 4u);
        TroopCard* archer = world.notFound->GetChild(0)->GetComponent<TroopCard>();
        EXPECT_FALSE(archer->isFound);
        EXPECT_EQ(archer->squadImage->sprite, world.army.archer->disabledIcon);
        world.page->gameObject().SetActive(false);
        world.army.Step();
    }
}

TEST(TroopsPage, LeavingTheTabReturnsToTheHeroesTabAndACardOpensThePanel) {
    CollectionWorld world;
    world.page->gameObject().SetActive(true);
    // Nothing is owned, so all four cards are in this group; any of them would do, as the check
    // compares with the card's own type.
    TroopCard* card = world.notFound->GetChild(1)->GetComponent<TroopCard>();
    card->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(world.panel->SelectedTroops, card->squadInfo);

    // Disabling the component and not the object leaves it to OnDisable to hide the object, which
    // the last check covers.
    world.page->set_enabled(false);

    ASSERT_NE(world.screens->CurrentState(), nullptr);
    EXPECT_EQ(world.screens->CurrentState()->name, "HeroesTab");
    EXPECT_FALSE(world.page->checkmark->activeSelf());
    EXPECT_FALSE(world.page->gameObject().activeSelf());
}

}  // namespace
}  // namespace Tovarin
