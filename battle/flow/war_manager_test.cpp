/*
 * Drives a war from listing through freeing to victory, cancel or teardown, with the tests
 * stepping the fixture's frames by hand. WarEvents subscribes to the manager's events and writes
 * them into one trace, so a single vector comparison covers order, number and the running flag
 * together. Outside the full fight, a side is lost by returning its characters to the pool, which
 * disposes them at once; the result then takes four stepped frames of 0.25 s. Tests that look at
 * pages must call BuildScreens before firing a trigger.
 */
#include "battle/flow/war_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/combat/agressive_system.h"
#include "battle/flow/war_test_fixture.h"
#include "battle/movement/navigation_system.h"
#include "engine/audio/audio_output.h"
#include "engine/core/log.h"
#include "engine/time/stopwatch.h"

namespace Tovarin::war_test {
namespace {

// Every event of the war manager in order, with what a subscriber sees of the war at that moment.
class WarEvents {
  public:
    // Records from construction on: a recorder made after StartWar has no "Started" entry, which
    // is why some expected traces begin with "Win". The lambdas capture this, so the recorder has
    // to stay at one address while it is connected.
    explicit WarEvents(WarManager* war) {
        connections = {
            war->Started.Add([this](WarManager* w) { Record("Started", w); }),
            war->Win.Add([this](WarManager* w, const CharactersGroup* winner) {
                Record("Win " + (winner ? winner->name() : std::string("null")), w);
            }),
            war->Ended.Add([this](WarManager* w) { Record("Ended", w); }),
            war->Cancelled.Add([this](WarManager* w) { Record("Cancelled", w); }),
        };
    }
    // Without the disconnects, an event raised after the recorder's scope ends would call lambdas
    // holding a dangling this.
    ~WarEvents() {
        for (engine::Connection& connection : connections) connection.Disconnect();
    }
    // A copy would share the connections while the lambdas still wrote to the first object's
    // trace.
    WarEvents(const WarEvents&) = delete;
    WarEvents& operator=(const WarEvents&) = delete;

    std::vector<std::string> trace;

  private:
    // Reads the flag while the event is being raised, not afterwards. An entry "Win Enemy" without
    // the suffix therefore shows that the war had already stopped running when its subscribers
    // were called.
    void Record(const std::string& what, WarManager* w) {
        trace.push_back(what + (w->IsWarRunning() ? " (running)" : ""));
    }
    std::vector<engine::Connection> connections;
};

using WarManagerTest = WarFixture;

// Follows one character of each side and one of a third side through locked and freed, then adds a
// late arrival. The third character is the control: its expected state is the same before and
// after the start.
TEST_F(WarManagerTest, ListsBothSidesLockedUntilTheWarFreesThem) {
    engine::Template soldier = Soldier(/*hero=*/true);
    Character* ours = Spawn(soldier, playerSide);
    Character* theirs = Spawn(soldier, enemySide);
    Character* stranger = Spawn(soldier, thirdSide);
    WarEvents events(war);

    EXPECT_EQ(war->playerCharacters.Count(), 1);
    EXPECT_EQ(war->botCharacters.Count(), 1);
    EXPECT_EQ(war->playerCharacters.IndexOf(ours), 0);
    EXPECT_EQ(war->botCharacters.IndexOf(theirs), 0);
    EXPECT_EQ(war->playerCharacters.IndexOf(stranger), -1);
    EXPECT_EQ(war->botCharacters.IndexOf(stranger), -1);

    struct Expect {
        const char* when;
        bool agent, agressiveHeld, heroHeld, moves;
    };
    // Holds are checked by the war's own instance ID, so a hold by somebody else would not count.
    // Movement is checked by its overall activity instead, whoever holds it.
    auto check = [&](Character* c, const Expect& e) {
        SCOPED_TRACE(std::string(e.when) + " " + c->group->name());
        EXPECT_EQ(AgentEnabled(c), e.agent);
        EXPECT_EQ(HeldByWar(c->GetAbility<IAgressiveAbility>()), e.agressiveHeld);
        EXPECT_EQ(HeldByWar(c->GetAbility<TestHeroAbility>()), e.heroHeld);
        EXPECT_EQ(c->GetAbility<MoveAbility>()->IsActive(), e.moves);
    };
    const Expect locked{"locked", false, true, true, false};
    const Expect freed{"freed", true, false, false, true};
    // Being unlisted means neither locked nor freed: the agent stays on and the war holds nothing,
    // yet movement stays inactive even after the start. The movement seen in `freed` is thus a
    // result of being freed.
    const Expect untouched{"third side", true, false, false, false};
    check(ours, locked);
    check(theirs, locked);
    check(stranger, untouched);

    war->StartWar();
    Step();
    EXPECT_TRUE(war->IsWarRunning());
    check(ours, freed);
    check(theirs, freed);
    check(stranger, untouched);

    // A summon arriving during the fight joins at once.
    Character* summon = Spawn(soldier, playerSide);
    // Spawn has already stepped a frame, so the summon has finished initializing and has been
    // listed by now.
    check(summon, freed);
    EXPECT_EQ(war->playerCharacters.Count(), 2);

    war->StartWar();  // already running
    // The trace has one entry although StartWar was called twice, so the second call raised
    // nothing.
    EXPECT_EQ(events.trace, (std::vector<std::string>{"Started (running)"}));
}

TEST_F(WarManagerTest, AnEmptySideGivesNoWar) {
    struct Case {
        const char* name;
        bool players, enemies;
    };
    for (const Case& c :
         {Case{"no enemies", true, false}, Case{"no players", false, true}, Case{"none", false, false}}) {
        SCOPED_TRACE(c.name);
        engine::Template soldier = Soldier();
        std::vector<Character*> spawned;
        if (c.players) spawned.push_back(Spawn(soldier, playerSide));
        if (c.enemies) spawned.push_back(Spawn(soldier, enemySide));
        spawned.push_back(Spawn(soldier, thirdSide));  // a third side does not make a war
        WarEvents events(war);
        war->StartWar();
        EXPECT_FALSE(war->IsWarRunning());
        EXPECT_TRUE(events.trace.empty());
        // The three cases share one fixture, so a soldier left over here would fill a side that
        // the next case needs empty.
        for (Character* character : spawned) Remove(character);
        Step();
    }
}

// The order of removal decides the winner: the player's side empties first, so Enemy wins. The
// second removal finds no running war and must not declare Player as well.
TEST_F(WarManagerTest, TheLastOfBothSidesGoingInOneFrameGivesOneWin) {
    BuildScreens();
    engine::CapturingLogSink sink;
    engine::Template soldier = Soldier();
    Character* ours = Spawn(soldier, playerSide);
    Character* theirs = Spawn(soldier, enemySide);
    war->StartWar();
    WarEvents events(war);

    Remove(ours);
    Remove(theirs);
    EXPECT_FALSE(war->IsWarRunning());
    EXPECT_EQ(war->playerCharacters.Count(), 0);
    EXPECT_EQ(war->botCharacters.Count(), 0);
    // Twenty frames are five seconds, far past the one-second wait, so a second result would have
    // shown up in the trace.
    Step(20);

    EXPECT_EQ(events.trace, (std::vector<std::string>{"Win Enemy", "Ended"}));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info), std::vector<std::string>{"Enemy won"});
    EXPECT_EQ(engine::AudioOutput::Of(engine::AudioEventKind::Play, "Win").size(), 0u);
    EXPECT_EQ(engine::AudioOutput::Of(engine::AudioEventKind::Play, "Lose").size(), 1u);
}

TEST_F(WarManagerTest, WinnersCelebrateAndTheResultFollowsOneSecondLater) {
    BuildScreens();
    Step();
    engine::CapturingLogSink sink;
    engine::Template soldier = Soldier();
    Character* ours = Spawn(soldier, playerSide);
    Character* theirs = Spawn(soldier, enemySide);
    // Walks the graph from HomePage over BattleSettingsPage to FightPage. The test never calls
    // StartWar itself; entering the fight page has to start the war.
    Page("Next");
    Page("FightPage");
    ASSERT_TRUE(war->IsWarRunning());
    WarEvents events(war);

    Remove(theirs);
    EXPECT_FALSE(war->IsWarRunning());
    // At once: the victory on top of the stack, movement and attacks held, the agent off, the clip.
    auto* animator = ours->GetAbility<AnimatorAbility>();
    // Stops the test here if the stack is empty, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(animator->AnimationDatas().empty());
    const auto& top = *animator->AnimationDatas().back();
    EXPECT_EQ(top.animation, victory);
    EXPECT_EQ(top.setterID, war->GetInstanceID());
    EXPECT_EQ(top.priority, 10);
    EXPECT_EQ(top.duration, -1);
    EXPECT_TRUE(HeldByWar(ours->GetAbility<MoveAbility>()));
    EXPECT_TRUE(HeldByWar(ours->GetAbility<IAttackAbility>()));
    EXPECT_FALSE(AgentEnabled(ours));
    EXPECT_EQ(engine::AudioOutput::Of(engine::AudioEventKind::Play, "Win").size(), 1u);

    Step(3);  // 0.75 s
    EXPECT_TRUE(events.trace.empty());
    EXPECT_EQ(pages->GetCurrentStateName(), "FightPage");
    Step();  // 1 s: Win, Ended and the trigger; the graph takes it in the same frame
    EXPECT_EQ(events.trace, (std::vector<std::string>{"Win Player", "Ended"}));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Info), std::vector<std::string>{"Player won"});
    EXPECT_EQ(pages->GetCurrentStateName(), "ResultPage");
    EXPECT_EQ(controller->currentState, GameState::AfterBattle);
}

TEST_F(WarManagerTest, PauseHoldsBackTheResult) {
    BuildScreens();
    Step();
    engine::Template soldier = Soldier();
    Spawn(soldier, playerSide);
    Character* theirs = Spawn(soldier, enemySide);
    Page("Next");
    Page("FightPage");
    WarEvents events(war);

    Page("PausePage");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The win is decided during the pause; it is the wait for the result that depends on game
    // time.
    Remove(theirs);
    Step(40);  // ten seconds of real time
    EXPECT_TRUE(events.trace.empty());
    EXPECT_EQ(pages->GetCurrentStateName(), "PausePage");

    Page("Back");  // back in the fight: not restarted, the wait goes on
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Page("Back") has already run one frame, so the result must be there within five frames of
    // leaving the pause.
    Step(4);
    EXPECT_EQ(events.trace, (std::vector<std::string>{"Win Player", "Ended"}));
    EXPECT_EQ(pages->GetCurrentStateName(), "ResultPage");
}

TEST_F(WarManagerTest, CancelRaisesCancelledThenEndedAndWithoutAWarOnlyLogs) {
    engine::Template soldier = Soldier();
    Character* ours = Spawn(soldier, playerSide);
    Spawn(soldier, enemySide);
    WarEvents events(war);
    {
        // The inner scope ends this sink before the next one is made, so the exception logged here
        // is not counted for the real cancel below.
        engine::CapturingLogSink sink;
        war->CancelWar();
        EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 1u);
        EXPECT_TRUE(events.trace.empty());
    }
    war->StartWar();
    engine::CapturingLogSink sink;
    war->CancelWar();
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 0u);
    EXPECT_FALSE(war->IsWarRunning());
    EXPECT_EQ(events.trace, (std::vector<std::string>{"Started (running)", "Cancelled", "Ended"}));
    // The handlers rebuild the field; the war does not lock anybody again.
    EXPECT_TRUE(AgentEnabled(ours));
    // A loss after the cancel is no result.
    Remove(ours);
    // Eight frames are two seconds, twice the result delay, so a win wrongly started by the
    // removal would have reached the trace.
    Step(8);
    EXPECT_EQ(events.trace.size(), 3u);
}

TEST_F(WarManagerTest, TheWarGoingAwayMidFightDeclaresNoWinner) {
    engine::Template soldier = Soldier();
    Spawn(soldier, playerSide);
    Character* theirs = Spawn(soldier, enemySide);
    war->StartWar();
    WarEvents events(war);

    // Leaving, it hears every character still alive as disposed; none of that is a lost side, so the
    // survivors are not frozen by a war that no longer exists.
    engine::Destroy(&war->gameObject());
    Step(8);
    EXPECT_TRUE(events.trace.empty());
    // The survivor is judged by its own state. HeldByWar would read the ID through the war
    // pointer, whose object has just been destroyed.
    EXPECT_TRUE(theirs->GetAbility<MoveAbility>()->IsActive());
    EXPECT_NE(theirs->GetAbility<AnimatorAbility>()->AnimationDatas().back()->animation, victory);
    EXPECT_EQ(engine::AudioOutput::Of(engine::AudioEventKind::Play, "Lose").size(), 0u);
}

// The whole chain with real melee soldiers: the page starts the war, the stronger side kills the other,
// the result page follows.
TEST_F(WarManagerTest, ARealFightEndsOnTheResultPageWithOneWin) {
    // Declared before the scope that refers to it, so it is destroyed after that scope.
    engine::ManualStopwatchClock clock;  // never moves: the navigation budget is never spent
    engine::ScopedStopwatchClock clockScope{clock};
    // The fixture switches on just the war part of the battlefield, so target search and
    // navigation have to be added for soldiers that really fight.
    engine::GameObject::Create("AgressiveSystem")->AddComponent<AgressiveSystem>();
    engine::GameObject::Create("NavigationSystem")->AddComponent<NavigationSystem>();
    BuildScreens();
    Step();
    // At 25 damage a hit, unreduced, the weak soldiers fall after two hits and the strong ones
    // after eight, which makes the winner predictable.
    engine::Template strong = Soldier(false, 200, enemySide);
    engine::Template weak = Soldier(false, 50, playerSide);
    std::vector<Character*> everyone;
    for (int i = 0; i < 2; ++i) {
        // Pairs face each other at x = 0 and x = 1.5, six units apart in z. That is beyond the
        // attack range of 1.5, so they have to walk before they can strike.
        float x = static_cast<float>(i) * 1.5f;
        everyone.push_back(Spawn(strong, playerSide, {x, 0, -3}));
        everyone.push_back(Spawn(weak, enemySide, {x, 0, 3}));
    }
    Page("Next");
    Step(8);  // locked: nobody walks
    for (Character* c : everyone) EXPECT_EQ(std::abs(c->Position().z), 3) << c->group->name();
    EXPECT_EQ(war->botCharacters.Count(), 2);
    WarEvents events(war);

    Page("FightPage");
    // The limit of 400 frames is 100 seconds of play. A fight that stalls leaves the loop and
    // fails on the trace below instead of hanging the run.
    for (int frame = 0; frame < 400 && pages->GetCurrentStateName() != "ResultPage"; ++frame) Step();

    EXPECT_EQ(events.trace, (std::vector<std::string>{"Started (running)", "Win Player", "Ended"}));
    EXPECT_EQ(war->botCharacters.Count(), 0);
    EXPECT_EQ(controller->currentState, GameState::AfterBattle);
    EXPECT_FALSE(panZoom->IsActive());
}

}  // namespace
}  // namespace Tovarin::war_test
