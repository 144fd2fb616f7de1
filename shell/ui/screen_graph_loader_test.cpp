/*
 * Checks the shipped screen graphs by walking them and the loader's faults by feeding it small
 * broken files. The walking tests load a graph, give a controller one screen per required page,
 * put the graph on an animator and launch, then fire words and compare the page reached after each
 * step. The fault tests write JSON to a temporary folder and compare the whole error text, so a
 * change of wording, index or check order in the loader shows up here. The shipped JSON files are
 * read as they are, so editing them can fail these tests too.
 */
#include "shell/ui/screen_graph_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/state_behaviour_registry.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/testing/temp_folder.h"
#include "shell/ui/screen_test_fixture.h"

namespace Tovarin {
namespace {

class ScreenGraphLoaderTest : public Testing::ScreenFixture {
  protected:
    // The shipped graph also carries the game-state behaviours of the battle layer and the page
    // selector of the main screen's frame; their own tests check them, so here they are stand-ins that
    // accept their fields.
    ScreenGraphLoaderTest() {
        auto& registry = engine::StateBehaviourRegistry::Instance();
        // The registry outlives a test, while gtest constructs the fixture anew for each one. From
        // the second test on the types are already there, and the Contains test keeps them from
        // being registered twice.
        for (const char* type :
             {"GameStateUI", "ArmyControlLocker", "CanvasPageSelector", "CanTransitionToShopStateBehaviour"})
            if (!registry.Contains(type))
                registry.Register(type, [](const nlohmann::json&) {
                    return std::make_unique<engine::StateMachineBehaviour>();
                });
    }

    // The load error's text, or "" when the file loads.
    std::string LoadError(const std::filesystem::path& file, const ScreenGraphRequirements& required = {}) {
        // Only ContentError is turned into text. Another exception type escapes and fails the
        // test, so a fault that lost its file and field cannot pass as a reported one.
        try {
            ScreenGraphLoader::Load(file, required);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }

    engine::TempFolder temp{"tovarin-screen-graph"};
};

// One screen of the main graph per page, each with a panel of its own.
TEST_F(ScreenGraphLoaderTest, TheShippedMainGraphLoadsAndItsTriggersLeadAlongTheBattleRoad) {
    auto graph = ScreenGraphLoader::LoadMainScreen();
    MakeController();
    controller->isGlobal = true;
    // The screens must be added before CheckAgainst, which looks them up by name. As only the
    // required pages are added, a UINode in the shipped graph that names a page outside that list
    // fails the test here.
    for (const std::string& page : ScreenGraphLoader::MainScreenRequirements().pages)
        controller->AddState(page, {MakePanel(page + "Panel")});
    ScreenGraphLoader::CheckAgainst(*graph, *controller);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetGraph(graph);
    Launch();
    // The road below starts from HomePage, so the test ends here if the launch led elsewhere.
    ASSERT_EQ(controller->CurrentState()->name, "HomePage");

    // One move: the word to fire from the page the previous row ended on, and the page it must
    // lead to.
    struct Step {
        const char* trigger;
        const char* page;
    };
    // The rows form one continuous walk, so a new row must start where the one above it ends and
    // leave a page from which the next word works. The same word means different things by page:
    // "Next" leads from HomePage to BattleSettingsPage, from CollectionPage to HeroView and from
    // ArenaPage to ArenaSearchPage. "Back" need not return to the page before: TargetOffers is
    // opened from HeroView but goes back to CollectionPage.
    const std::vector<Step> road = {
        {"Next", "BattleSettingsPage"},
        {"Back", "HomePage"},
        {"QuestsWindow", "QuestsWindow"},
        {"Back", "HomePage"},
        // A mission: its page, the setup page, and from the result back to the missions page.
        {"MissionsPage", "MissionsPage"},
        {"Back", "HomePage"},
        {"MissionsPage", "MissionsPage"},
        {"Next", "BattleSettingsPage"},
        {"FightPage", "FightPage"},
        {"ResultPage", "ResultPage"},
        {"MissionsPage", "MissionsPage"},
        {"HomePage", "HomePage"},
        {"RateUsPage", "RateUsPage"},
        {"Back", "HomePage"},
        {"Next", "BattleSettingsPage"},
        {"FightPage", "FightPage"},
        {"PausePage", "PausePage"},
        {"Back", "FightPage"},
        {"PausePage", "PausePage"},
        {"BattleSettingsPage", "BattleSettingsPage"},
        {"FightPage", "FightPage"},
        {"ResultPage", "ResultPage"},
        {"BattleSettingsPage", "BattleSettingsPage"},
        {"FightPage", "FightPage"},
        {"ResultPage", "ResultPage"},
        {"HomePage", "HomePage"},
        {"CollectionPage", "CollectionPage"},
        {"TroopsView", "TroopsView"},
        {"Back", "CollectionPage"},
        {"Next", "HeroView"},
        {"TargetOffers", "TargetOffers"},
        {"Back", "CollectionPage"},
        {"Next", "HeroView"},
        {"Back", "CollectionPage"},
        {"Back", "HomePage"},
        {"Next", "BattleSettingsPage"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"BattleSettingsPage", "BattleSettingsPage"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"HomePage", "HomePage"},
        {"LootBoxPanel", "LootBoxPanel"},
        {"Back", "HomePage"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"HomePage", "HomePage"},
        {"LootBoxPanel", "LootBoxPanel"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"HomePage", "HomePage"},
        // A purchase in the shop shows the card window, whose continue leads back to the shop.
        {"ShopPage", "ShopPage"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"ShopPage", "ShopPage"},
        {"FirstPurchasePage", "FirstPurchasePage"},
        {"Back", "ShopPage"},
        {"Back", "HomePage"},
        // Lucky time over a purchase, a trip to the gem screen, then the bought card and back to the shop.
        {"Next", "BattleSettingsPage"},
        {"LuckyTimeWindow", "LuckyTimeWindow"},
        {"FastBuyCurrency", "FastBuyCurrency"},
        {"Back", "LuckyTimeWindow"},
        {"Back", "NewCardsPage"},
        {"GameTroopCardPage", "BattleSettingsPage"},
        // The arena from the setup page's back button, its territory, a fight's two steps, and home.
        {"Arena", "ArenaPage"},
        {"TerritoryPage", "TerritoryPage"},
        {"Back", "ArenaPage"},
        {"Next", "ArenaSearchPage"},
        {"Next", "BattleSettingsPage"},
        {"FightPage", "FightPage"},
        {"ResultPage", "ResultPage"},
        {"Arena", "ArenaPage"},
        // A trophy-road claim shows the card window, whose continue leads back to the road.
        {"Back", "HomePage"},
        {"TrophyRoad", "TrophyRoad"},
        {"GameTroopsNewCard", "NewCardsPage"},
        {"TrophyRoad", "TrophyRoad"},
        {"Back", "HomePage"},
    };
    for (const Step& step : road) {
        PassLock();
        controller->SetTrigger(step.trigger);
        player.Step(dt);
        // The graph and the controller each hold a current page and could drift apart, so both are
        // compared, and then the panel itself. Index 0 is the screen's only panel, since each was
        // added with one. A failed row does not stop the walk, so one wrong move can bring
        // failures in the rows after it.
        EXPECT_TRUE(animator->IsInState(step.page)) << step.trigger << " -> " << step.page;
        EXPECT_EQ(controller->CurrentState()->name, step.page) << step.trigger;
        EXPECT_EQ(controller->FindState(step.page)->uiPanels[0]->state, UIPanel::State::IsOpen);
    }
}

// The collection screen's tabs: each tab word leads to its tab, also after code switched the controller
// past the graph (the troops tab sends it to the heroes tab when it closes).
TEST_F(ScreenGraphLoaderTest, TheShippedCollectionTabsFollowTheirWordsEvenAfterASwitchInCode) {
    auto graph = ScreenGraphLoader::LoadCollectionScreen();
    MakeController();
    for (const std::string& tab : ScreenGraphLoader::CollectionScreenRequirements().pages)
        controller->AddState(tab, {MakePanel(tab + "Panel")});
    ScreenGraphLoader::CheckAgainst(*graph, *controller);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetGraph(graph);
    Launch();
    ASSERT_EQ(controller->CurrentState()->name, "HeroesTab");

    struct Step {
        const char* trigger;  // null: the controller is switched to the heroes tab in code
        const char* tab;
    };
    // The fourth row follows a move to TroopsTab and switches the controller back to HeroesTab
    // without a word. The fifth then fires TroopsTab again: a graph that still stood on TroopsTab
    // and ignored the word there would leave the controller on HeroesTab and fail that row.
    const std::vector<Step> steps = {
        {"TroopsTab", "TroopsTab"}, {"HeroesTab", "HeroesTab"}, {"TroopsTab", "TroopsTab"},
        {nullptr, "HeroesTab"},     {"TroopsTab", "TroopsTab"},
    };
    for (const Step& step : steps) {
        PassLock();
        if (step.trigger)
            controller->SetTrigger(step.trigger);
        else
            controller->SetState("HeroesTab");
        player.Step(dt);
        // Only the controller's tab is compared, not the animator's state as on the main road,
        // because a switch in code goes past the graph.
        EXPECT_EQ(controller->CurrentState()->name, step.tab) << (step.trigger ? step.trigger : "(code)");
    }
}

TEST_F(ScreenGraphLoaderTest, TheMainGraphIgnoresWordsThatLeadNowhereFromAPage) {
    auto graph = ScreenGraphLoader::LoadMainScreen();
    MakeController();
    for (const std::string& page : ScreenGraphLoader::MainScreenRequirements().pages)
        controller->AddState(page, {MakePanel(page + "Panel")});
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetGraph(graph);
    Launch();

    // These words do lead somewhere from other pages: PausePage and ResultPage from FightPage, for
    // example, and Back from most windows. One controller takes all four in turn, so a word must
    // not move HomePage in its own step, nor together with the words fired before it.
    for (const char* word : {"ResultPage", "PausePage", "FightPage", "Back"}) {
        PassLock();
        controller->SetTrigger(word);
        player.Step(dt);
        EXPECT_TRUE(animator->IsInState("HomePage")) << word;
    }
}

// One faulty graph. The name is used for the file as well, so "missing_page" is written to
// missing_page.json and that path begins the expected error.
struct BadGraph {
    const char* name;
    const char* json;
    const char* error;  // the text after the file name
};

// Adds the parameter to the existing fixture through WithParamInterface, so these cases share its
// registered types, its temporary folder and LoadError.
class BadScreenGraphTest : public ScreenGraphLoaderTest, public ::testing::WithParamInterface<BadGraph> {};

TEST_P(BadScreenGraphTest, FailsNamingTheFileAndTheField) {
    const BadGraph& c = GetParam();
    std::filesystem::path file = temp.Write(std::string(c.name) + ".json", c.json);
    // Every case is loaded with the same needs, one page "Home" and one trigger "Go". A new case
    // must provide both, unless their absence is the fault it is about.
    ScreenGraphRequirements required{{"Home"}, {"Go"}};
    // The comparison is exact, and a file that loads gives an empty text, so a fault that goes
    // unnoticed fails here as well.
    EXPECT_EQ(LoadError(file, required), file.string() + ": " + c.error);
}

// clang-format off
#define PAGE_HOME R"({ "name": "Home", "behaviours": [ { "type": "UINode", "panelName": "Home" } ] })"
// Each entry has a single fault, as the loader reports only the first it finds. PAGE_HOME is a
// string literal joined to its neighbours and stands first in the list, so the state written after
// it is states[1]. In "unknown_type" the name differs from UINode by the case of one letter. In
// "page_without_node" the node is well formed and fails only because its panelName is "Shop" on
// the page "Home"; no controller takes part, so whether a screen "Shop" exists is not asked.
const BadGraph kBadGraphs[] = {
    {"no_panel_name",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ )" PAGE_HOME R"(,
          { "name": "Shop", "behaviours": [ { "type": "UINode" } ] } ] })",
     "states[1].behaviours[0]: panelName: missing"},
    {"unknown_field",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ { "name": "Home", "behaviours": [
          { "type": "UINode", "panelName": "Home", "panelname": "Home" } ] } ] })",
     "states[0].behaviours[0]: panelname: unknown field of UINode"},
    {"unknown_type",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ )" PAGE_HOME R"(,
          { "name": "Shop", "behaviours": [ { "type": "UiNode" } ] } ] })",
     "states[1].behaviours[0].type: unknown behaviour type \"UiNode\""},
    {"keep_unknown_trigger",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ { "name": "Home", "behaviours": [
          { "type": "UINode", "panelName": "Home", "dontResetTriggersList": ["Stay"] } ] } ] })",
     "states[0].behaviours[0].dontResetTriggersList[0]: unknown trigger \"Stay\""},
    {"negative_time_scale",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ )" PAGE_HOME R"(,
          { "name": "Slow", "behaviours": [ { "type": "TimeScaleNode", "timeScale": -1 } ] } ] })",
     "states[1].behaviours[0]: timeScale: must be a number at or above 0"},
    {"missing_trigger",
     R"({ "defaultState": "Home", "states": [ )" PAGE_HOME R"( ] })",
     "triggers: missing trigger \"Go\""},
    {"missing_page",
     R"({ "defaultState": "Shop", "triggers": ["Go"], "states": [
          { "name": "Shop", "behaviours": [ { "type": "UINode", "panelName": "Shop" } ] } ] })",
     "states: missing page \"Home\""},
    {"page_without_node",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [
          { "name": "Home", "behaviours": [ { "type": "UINode", "panelName": "Shop" } ] } ] })",
     "states[0].behaviours: page \"Home\" has no UINode with panelName \"Home\""},
    {"transition_unknown_state",
     R"({ "defaultState": "Home", "triggers": ["Go"], "states": [ )" PAGE_HOME R"( ],
          "transitions": [ { "from": "Home", "trigger": "Go", "to": "Shop" } ] })",
     "transitions[0].to: unknown state \"Shop\""},
};
#undef PAGE_HOME
// clang-format on

INSTANTIATE_TEST_SUITE_P(Faults, BadScreenGraphTest, ::testing::ValuesIn(kBadGraphs));

// The path lies in the test's own temporary folder, where nothing writes that name. The fault
// comes from reading the file, before there is a graph to check, so the text has no field between
// the file and the message.
TEST_F(ScreenGraphLoaderTest, AMissingFileIsReported) {
    std::filesystem::path file = temp.path() / "no_such_screen_graph.json";
    EXPECT_EQ(LoadError(file), file.string() + ": cannot be read");
}

// With only HomePage added, the first node lacking a screen is the one in the graph's second
// state, BattleSettingsPage. The expected index therefore rests on the order of states in the
// shipped file. No launch is needed, because the check only looks up the controller's screens by
// name.
TEST_F(ScreenGraphLoaderTest, CheckAgainstNamesAUINodeWithoutAScreen) {
    auto graph = ScreenGraphLoader::LoadMainScreen();
    MakeController();
    controller->AddState("HomePage", {MakePanel("HomePanel")});
    try {
        ScreenGraphLoader::CheckAgainst(*graph, *controller);
        // Reached only if nothing was thrown. FAIL records the failure and returns from the test,
        // so the handler below does not hide it.
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  ScreenGraphLoader::MainScreenFile().string() +
                      ": states[1].behaviours[0].panelName: no screen \"BattleSettingsPage\" on the "
                      "UIStateController on \"Canvas\"");
    }
}

}  // namespace
}  // namespace Tovarin
