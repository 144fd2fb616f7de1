#include "battle/movement/navigation_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/movement/movement_test_fixture.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace Tovarin::movement_test {
namespace {

using engine::Vector3;

// Reads of the target since the last call, per list index.
std::vector<int> VisitedIndexes(NavigationSystem* system, std::vector<int>& lastReads) {
    std::vector<int> visited;
    lastReads.resize(static_cast<size_t>(system->TargetersCount()), 0);
    for (int i = 0; i < system->TargetersCount(); ++i) {
        int reads = dynamic_cast<TestTargeter*>(system->TargeterAt(i))->reads;
        if (reads != lastReads[static_cast<size_t>(i)]) visited.push_back(i);
        lastReads[static_cast<size_t>(i)] = reads;
    }
    return visited;
}

std::vector<int> Range(int first, int end) {
    std::vector<int> values;
    for (int i = first; i < end; ++i) values.push_back(i);
    return values;
}

TEST_F(MovementTest, TheBudgetIsTheMillisecondsInStopwatchTicks) {
    NavigationSystem* standard = MakeNavigation();
    NavigationSystem* tight = MakeNavigation(0.25f);
    EXPECT_EQ(standard->TimeBudgetTicks(), 5000.0f);
    EXPECT_EQ(tight->TimeBudgetTicks(), 2500.0f);
}

// Every read of the stopwatch moves the fake clock by one tick, so the clock shows whether the system
// ran at all in a frame.
TEST_F(MovementTest, UpdatesRunOnlyWhileThereAreTargetersAndTheSystemIsEnabled) {
    clock.set_ticksPerRead(1);
    NavigationSystem* system = MakeNavigation();
    player.StepFrames(2, kFrame);
    EXPECT_EQ(clock.now(), 0) << "no targeters, no per-frame work";

    std::vector<Character*> soldiers = Spawn(1);
    std::int64_t before = clock.now();
    player.Step(kFrame);
    EXPECT_GT(clock.now(), before) << "the first targeter switches updates on";

    system->set_enabled(false);
    before = clock.now();
    player.Step(kFrame);
    EXPECT_EQ(clock.now(), before) << "disabled";
    system->set_enabled(true);
    player.Step(kFrame);
    EXPECT_GT(clock.now(), before) << "enabled again with a targeter";

    engine::Destroy(&soldiers[0]->gameObject());
    player.Step(kFrame);
    EXPECT_EQ(system->TargetersCount(), 0);
    before = clock.now();
    player.StepFrames(2, kFrame);
    EXPECT_EQ(clock.now(), before) << "the last targeter gone switches updates off";

    system->set_enabled(false);
    system->set_enabled(true);
    player.Step(kFrame);
    EXPECT_EQ(clock.now(), before) << "enabling without targeters registers nothing";
}

// One read to start the stopwatch, then one before each targeter: at 122 ticks a read the 41st test
// (5002 ticks) is the first not below the 5000-tick budget, so a frame visits 40 targeters.
TEST_F(MovementTest, TheBudgetRunsOutAndTheNextFrameResumesWhereItStopped) {
    std::vector<Character*> soldiers = Spawn(100);
    for (size_t i = 0; i < soldiers.size(); ++i)
        TargeterOf(soldiers[i])->target = Vector3(static_cast<float>(i), 0, 5);
    clock.set_ticksPerRead(122);
    NavigationSystem* system = MakeNavigation();

    struct Frame {
        std::vector<int> visited;
        int iteratorAfter;
    };
    const std::vector<Frame> frames = {
        {Range(0, 40), 40},
        {Range(40, 80), 80},
        {Range(80, 100), 0},  // the end of the list ends the frame though budget is left
        {Range(0, 40), 40},
    };
    std::vector<int> reads;
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        player.Step(kFrame);
        ASSERT_EQ(system->TargetersCount(), 100);
        EXPECT_EQ(VisitedIndexes(system, reads), frames[f].visited);
        EXPECT_EQ(system->Iterator(), frames[f].iteratorAfter);
    }
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        auto* targeter = dynamic_cast<TestTargeter*>(system->TargeterAt(i));
        EXPECT_EQ(system->AgentAt(i), AgentOf(targeter->Unit()));
        EXPECT_TRUE(system->AgentAt(i)->hasPath());
        EXPECT_EQ(system->AgentAt(i)->destination(), targeter->target);
    }
}

// With budget to spare every unit is sent once a frame, to where its target is now.
TEST_F(MovementTest, DestinationsFollowMovingTargetsOncePerFrame) {
    std::vector<Character*> soldiers = Spawn(3);
    MakeNavigation();
    player.Step(kFrame);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        for (size_t i = 0; i < soldiers.size(); ++i)
            TargeterOf(soldiers[i])->target =
                Vector3(static_cast<float>(i), 0, static_cast<float>(frame * 2));
        player.Step(kFrame);
        for (size_t i = 0; i < soldiers.size(); ++i) {
            EXPECT_EQ(AgentOf(soldiers[i])->destination(), TargeterOf(soldiers[i])->target);
            EXPECT_EQ(TargeterOf(soldiers[i])->reads, frame + 1);
        }
    }
}

// The system may be created after the soldiers (it hears of every live targeter when it starts).
TEST_F(MovementTest, ASmallBudgetSharesTheFramesRoundRobin) {
    std::vector<Character*> soldiers = Spawn(5);
    clock.set_ticksPerRead(2000);  // tests at 2000, 4000, then 6000: two targeters a frame
    NavigationSystem* system = MakeNavigation();
    const std::vector<std::vector<int>> frames = {{0, 1}, {2, 3}, {4}, {0, 1}, {2, 3}};
    std::vector<int> reads;
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        player.Step(kFrame);
        EXPECT_EQ(VisitedIndexes(system, reads), frames[f]);
    }
}

struct SkipCase {
    std::string name;
    void (*apply)(Character* soldier, engine::GameObject* holder);
};

// A skipped unit keeps its last destination, and the visit still counts: the cycle moves on.
TEST_F(MovementTest, UnitsThatCannotBeSentKeepTheirLastDestination) {
    const std::vector<SkipCase> cases = {
        {"no target", [](Character* s, engine::GameObject*) { TargeterOf(s)->hasTarget = false; }},
        {"ability held off (a sheep, a stun)",
         [](Character* s, engine::GameObject* holder) { TargeterOf(s)->AddDeactivator(holder); }},
        {"agent disabled", [](Character* s, engine::GameObject*) { AgentOf(s)->set_enabled(false); }},
        {"agent off the mesh",
         [](Character* s, engine::GameObject*) { s->transform().set_position(Vector3(500, 0, 0)); }},
    };
    engine::GameObject* holder = engine::GameObject::Create("Sheep");
    NavigationSystem* system = MakeNavigation();
    for (const SkipCase& skip : cases) {
        SCOPED_TRACE(skip.name);
        Character* soldier = Spawn(1)[0];
        TestTargeter* targeter = TargeterOf(soldier);
        targeter->target = Vector3(3, 0, 3);
        player.Step(kFrame);
        ASSERT_EQ(AgentOf(soldier)->destination(), Vector3(3, 0, 3));

        skip.apply(soldier, holder);
        targeter->target = Vector3(-3, 0, -3);
        int reads = targeter->reads;
        player.StepFrames(2, kFrame);
        EXPECT_EQ(targeter->reads, reads);
        EXPECT_EQ(AgentOf(soldier)->destination(), Vector3(3, 0, 3));
        EXPECT_EQ(system->Iterator(), 0) << "every visit of the pass was made";
        engine::Destroy(&soldier->gameObject());
        player.Step(kFrame);
    }
}

// A stun or a sheep spell switches the agent off (dropping its path) and holds the attack off, which
// loses its navigation target while keeping the character it was after. Once the target comes back,
// whether it is the same one or not, the unit is sent again: nothing remembers what was sent before.
TEST_F(MovementTest, ATargetThatComesBackAfterAStunIsDrivenAgain) {
    Character* soldier = Spawn(1)[0];
    TestTargeter* targeter = TargeterOf(soldier);
    engine::NavMeshAgent* agent = AgentOf(soldier);
    targeter->target = Vector3(0, 0, 20);
    MakeNavigation();
    player.Step(kFrame);
    ASSERT_TRUE(agent->hasPath());

    engine::GameObject* stun = engine::GameObject::Create("Stun");
    agent->set_enabled(false);
    targeter->AddDeactivator(stun);
    targeter->hasTarget = false;
    player.StepFrames(3, kFrame);
    EXPECT_FALSE(agent->hasPath());
    Vector3 stoodAt = soldier->transform().position();

    agent->set_enabled(true);
    targeter->RemoveDeactivator(stun);
    player.Step(kFrame);
    EXPECT_FALSE(agent->hasPath()) << "no target yet";

    targeter->hasTarget = true;  // the same target handed back
    player.Step(kFrame);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vector3(0, 0, 20));
    player.StepFrames(2, kFrame);
    EXPECT_GT(soldier->transform().position().z, stoodAt.z) << "walking again";
}

// Swap-back removal moves the last targeter and its agent together; the cycle keeps its place.
TEST_F(MovementTest, RemovalKeepsEachTargeterWithItsOwnAgent) {
    std::vector<Character*> soldiers = Spawn(4);
    clock.set_ticksPerRead(2000);  // two a frame
    NavigationSystem* system = MakeNavigation();
    player.Step(kFrame);
    ASSERT_EQ(system->Iterator(), 2);

    engine::DestroyImmediate(&soldiers[0]->gameObject());
    ASSERT_EQ(system->TargetersCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(system->AgentAt(i), AgentOf(system->TargeterAt(i)->Unit()));
    EXPECT_EQ(system->TargeterAt(0), TargeterOf(soldiers[3]));
    EXPECT_EQ(system->Iterator(), 2);
    player.Step(kFrame);  // index 2, then the end of the list
    EXPECT_EQ(system->Iterator(), 0);

    TargeterOf(soldiers[3])->target = Vector3(7, 0, 7);
    player.Step(kFrame);
    EXPECT_EQ(AgentOf(soldiers[3])->destination(), Vector3(7, 0, 7));
}

TEST_F(MovementTest, AUnitWithoutAnAgentIsSkippedSilently) {
    engine::CapturingLogSink sink;
    std::vector<Character*> walkers = Spawn(1);
    std::vector<Character*> statues = Spawn(1, SoldierSetup{.agent = false});
    NavigationSystem* system = MakeNavigation();
    TargeterOf(walkers[0])->target = Vector3(4, 0, 4);
    player.StepFrames(2, kFrame);
    EXPECT_EQ(system->TargetersCount(), 2);
    EXPECT_EQ(TargeterOf(statues[0])->reads, 0);
    EXPECT_EQ(AgentOf(walkers[0])->destination(), Vector3(4, 0, 4));
    EXPECT_TRUE(sink.Texts().empty());
}

}  // namespace
}  // namespace Tovarin::movement_test
