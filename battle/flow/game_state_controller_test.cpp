/*
 * Checks the game state controller against a live war, camera and audio set-up taken from the
 * shared war fixture. The test class records the controller's events and the war's Started event
 * in one trace, so the tests can compare which events fired and in what order. Most tests step
 * once to bring the objects to life, spawn armies if a war is needed, then switch states directly;
 * one drives the switches through screen pages instead. The last group needs no scene and checks
 * how the two page behaviours parse their fields.
 */
#include "battle/flow/game_state_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/war_test_fixture.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"

namespace Tovarin::war_test {
namespace {

// Adds the event trace to the war fixture. A test that cares about one action clears the trace
// just before it, so that earlier switches do not show up in the comparison.
class GameStateControllerTest : public WarFixture {
  protected:
    GameStateControllerTest() {
        connections = {
            controller->onBattleStart.Add([this] { trace.push_back("onBattleStart"); }),
            controller->onBattleEnd.Add([this] { trace.push_back("onBattleEnd"); }),
            controller->onChangeState.Add(
                [this](GameState state) { trace.push_back(std::string("state ") + GameStateName(state)); }),
            war->Started.Add([this](WarManager*) { trace.push_back("Started"); }),
        };
    }
    ~GameStateControllerTest() override {
        // The handlers capture this and write to trace, so they are cut off before trace is
        // destroyed and before the base fixture takes the scene down.
        for (engine::Connection& connection : connections) connection.Disconnect();
    }

    // Both sides present, so entering the battle starts a war.
    void Armies() {
        engine::Template soldier = Soldier();
        ours = Spawn(soldier, playerSide);
        theirs = Spawn(soldier, enemySide);
    }

    bool AmbientLoops() const {
        // A clip that was never looped has no entry and a stopped one may keep an entry holding
        // false; both count as not looping.
        auto found = audio->loopedSFXs.find(menuAmbient);
        return found != audio->loopedSFXs.end() && found->second;
    }

    std::vector<std::string> trace;
    std::vector<engine::Connection> connections;
    Character* ours = nullptr;
    Character* theirs = nullptr;
};

TEST_F(GameStateControllerTest, EachStateSetsCameraMusicAmbienceAndSpeed) {
    Step();
    Armies();
    struct Row {
        GameState state;
        int cameraTarget;  // after the switch
        const char* music;
        bool ambient;
        float timeScale;
        std::vector<std::string> trace;
    };
    // The rows run in sequence on one controller, so each depends on the state left by the row
    // before. Started appears in the first Battle row alone, because the war keeps running through
    // Pause, and it sits before "state Battle" because BattleStart runs inside the switch.
    // AfterBattle sets no anchor, so the target stays at 3.
    const Row rows[] = {
        {GameState::Menu, 0, "MenuMusic", true, 1, {"state Menu"}},
        {GameState::BattleSetup, 1, "SetupMusic", true, 1, {"state BattleSetup"}},
        {GameState::Battle, 3, "BattleMusic", false, 1, {"onBattleStart", "Started", "state Battle"}},
        {GameState::Pause, 3, "PauseMusic", false, 0, {"state Pause"}},
        {GameState::Battle, 3, "BattleMusic", false, 1, {"onBattleStart", "state Battle"}},
        {GameState::AfterBattle, 3, "<stopped>", false, 1, {"state AfterBattle"}},
        {GameState::Menu, 0, "MenuMusic", true, 1, {"state Menu"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(GameStateName(row.state));
        // Each row is compared with the events of its own switch.
        trace.clear();
        controller->SwitchState(row.state);
        Step();  // the music fade takes 0.125 s of real time
        EXPECT_EQ(controller->currentState, row.state);
        EXPECT_EQ(lerp->currentTarget, row.cameraTarget);
        EXPECT_EQ(audio->musicSource->isPlaying() ? MusicClip(audio) : "<stopped>", row.music);
        EXPECT_EQ(AmbientLoops(), row.ambient);
        EXPECT_EQ(engine::Time::timeScale(), row.timeScale);
        EXPECT_EQ(trace, row.trace);
    }
}

TEST_F(GameStateControllerTest, OnlyTheFirstSwitchRunsIntoTheCurrentState) {
    Step();
    EXPECT_FALSE(controller->firstTime);
    // The controller already starts in Menu, yet this call runs because firstTime is still false.
    // Of the four calls the second and fourth are repeats, which leaves two trace entries.
    controller->SwitchState(GameState::Menu);
    EXPECT_TRUE(controller->firstTime);
    controller->SwitchState(GameState::Menu);
    controller->SwitchState(GameState::BattleSetup);
    controller->SwitchState(GameState::BattleSetup);
    EXPECT_EQ(trace, (std::vector<std::string>{"state Menu", "state BattleSetup"}));
}

TEST_F(GameStateControllerTest, ReturningFromPauseKeepsTheCameraAndTheRunningWar) {
    Step();
    Armies();
    controller->SwitchState(GameState::Battle);
    Step(40);  // the glide is over
    ASSERT_FALSE(lerp->IsGliding());
    // Anchor 2 differs from the battle anchor 3, so a switch that wrongly retargeted the camera
    // would change the value checked below.
    lerp->currentTarget = 2;  // where the player looks now
    controller->SwitchState(GameState::Pause);
    trace.clear();

    controller->SwitchState(GameState::Battle);
    EXPECT_EQ(lerp->currentTarget, 2);
    EXPECT_FALSE(lerp->IsGliding());
    EXPECT_TRUE(war->IsWarRunning());
    // onBattleStart fires again but Started does not, since StartWar returns while the war is
    // running.
    EXPECT_EQ(trace, (std::vector<std::string>{"onBattleStart", "state Battle"}));
}

TEST_F(GameStateControllerTest, AnEmptyEnemyFieldStartsNoWarButTheBattleStateStillRuns) {
    Step();
    // With the enemy list empty StartWar returns without raising Started, but the rest of the
    // Battle switch still goes through.
    Spawn(Soldier(), playerSide);
    controller->SwitchState(GameState::Battle);
    Step();
    EXPECT_FALSE(war->IsWarRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"onBattleStart", "state Battle"}));
    EXPECT_EQ(MusicClip(audio), "BattleMusic");
}

TEST_F(GameStateControllerTest, PanAndZoomAreOnOnlyDuringABattle) {
    Step();
    Armies();
    EXPECT_FALSE(panZoom->IsActive());
    controller->SwitchState(GameState::Battle);
    EXPECT_TRUE(panZoom->IsActive());
    // Removing the one enemy empties the bot list, so the players win. The Win event that ends the
    // battle comes after the result delay, hence the steps before the check.
    Remove(theirs);
    Step(4);  // the result
    EXPECT_FALSE(panZoom->IsActive());
    EXPECT_EQ(trace.back(), "onBattleEnd");
}

TEST_F(GameStateControllerTest, ACancelledBattleResetsTheBattlefieldInOrder) {
    // Each reset hook writes its own name to the trace, which makes their order relative to
    // onBattleEnd visible.
    controller->battleManagerBattleEnd = [this] { trace.push_back("BattleManager.BattleEnd"); };
    controller->battleManagerUpdateStages = [this] { trace.push_back("BattleManager.UpdateStages"); };
    controller->playerFieldUnlock = [this] { trace.push_back("SetupCells"); };
    Step();
    Armies();
    controller->SwitchState(GameState::Battle);
    trace.clear();

    // Cancelling raises its events within the call, so no step is needed before the trace is
    // compared.
    war->CancelWar();
    EXPECT_EQ(trace, (std::vector<std::string>{"onBattleEnd", "BattleManager.BattleEnd",
                                               "BattleManager.UpdateStages", "SetupCells"}));
    EXPECT_FALSE(panZoom->IsActive());
}

TEST_F(GameStateControllerTest, TheCameraFollowsTheStatesAndIsTheDefaultCamera) {
    Step();
    EXPECT_EQ(GameStateController::Instance(), controller);
    EXPECT_EQ(GameStateController::DefaultCamera(), camera);
    EXPECT_TRUE(cameraUnit->FollowsGameStates());
    // The camera unit reaches onChangeState through the provider set in Construct; it switches its
    // camera off in Menu and on in BattleSetup.
    controller->SwitchState(GameState::Menu);
    EXPECT_FALSE(camera->enabled());
    controller->SwitchState(GameState::BattleSetup);
    EXPECT_TRUE(camera->enabled());
}

TEST_F(GameStateControllerTest, AdLockers) {
    Step();
    engine::GameObject* delayer = engine::GameObject::Create("AdsDelayer");
    engine::GameObject* popup = engine::GameObject::Create("NoAdsPopup");
    engine::GameObject* prompt = engine::GameObject::Create("RateUs");
    EXPECT_TRUE(controller->AdsAvailable());

    controller->AddAdLocker(delayer);
    controller->AddAdLocker(delayer);  // once only
    controller->AddAdLocker(popup);
    controller->AddAdLocker(prompt);
    controller->RemoveAdLocker(prompt);
    EXPECT_FALSE(controller->AdsAvailable());
    // The entry stays in the list and is logged as null. With the second add of delayer ignored
    // and prompt removed, two lockers remain: delayer and the destroyed popup.
    engine::Destroy(popup);  // gone without letting go
    Step();

    engine::CapturingLogSink sink;
    controller->LogAdsLockers();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Ad lockers count: 2\nAdsDelayer\nnull"});
    EXPECT_FALSE(controller->AdsAvailable());

    // Taking out the live locker leaves the destroyed one, so the count goes from 2 to 1.
    controller->RemoveAdLocker(delayer);
    sink.Clear();
    controller->LogAdsLockers();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Ad lockers count: 1\nnull"});
}

TEST_F(GameStateControllerTest, PagesSwitchStatesAndArmyControl) {
    BuildScreens();
    Step();
    struct Row {
        const char* trigger;
        GameState state;
        bool canControlArmy;
    };
    // No switch was requested by the test: entering the first page has already called
    // SwitchState(Menu), which also set firstTime.
    EXPECT_EQ(controller->currentState, GameState::Menu);
    EXPECT_TRUE(controller->firstTime);
    // Both values come from the behaviours on the pages. Dragging is allowed on the set-up page
    // alone, and "Back" leads from the pause to the battle.
    for (const Row& row :
         {Row{"Next", GameState::BattleSetup, true}, Row{"FightPage", GameState::Battle, false},
          Row{"PausePage", GameState::Pause, false}, Row{"Back", GameState::Battle, false},
          Row{"HomePage", GameState::Menu, false}}) {
        SCOPED_TRACE(row.trigger);
        Page(row.trigger);
        EXPECT_EQ(controller->currentState, row.state);
        EXPECT_EQ(controller->canControlArmy, row.canControlArmy);
    }
}

TEST(GameStateUITest, GraphFieldsAreChecked) {
    struct Case {
        const char* type;
        const char* fields;
        const char* error;  // empty: accepted
    };
    // The number 2 is refused although it is the value of an enumerator, because states are given
    // by name.
    const Case cases[] = {
        {"GameStateUI", R"({"gameState": "AfterBattle"})", ""},
        {"GameStateUI", R"({})", "gameState: missing"},
        {"GameStateUI", R"({"gameState": "Fight"})", "gameState: must be one of"},
        {"GameStateUI", R"({"gameState": 2})", "gameState: must be one of"},
        {"GameStateUI", R"({"gameState": "Menu", "extra": 1})", "extra: unknown field of GameStateUI"},
        {"ArmyControlLocker", R"({"canControlArmy": false})", ""},
        {"ArmyControlLocker", R"({"canControlArmy": "yes"})", "canControlArmy: must be true or false"},
        {"ArmyControlLocker", R"({})", "canControlArmy: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        nlohmann::json fields = nlohmann::json::parse(c.fields);
        std::string error;
        try {
            if (std::string(c.type) == "GameStateUI") {
                EXPECT_EQ(GameStateUI::FromFields(fields)->gameState, GameState::AfterBattle);
            } else {
                EXPECT_FALSE(ArmyControlLocker::FromFields(fields)->canControlArmy);
            }
        } catch (const std::invalid_argument& e) {
            error = e.what();
        }
        // The expected text is matched as a prefix, since the "must be one of" message goes on to
        // list the names. For accepted fields nothing is thrown and error stays empty.
        if (*c.error)
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        else
            EXPECT_EQ(error, "");
    }
}

}  // namespace
}  // namespace Tovarin::war_test
