/*
 * Checks that the move ability's active state, the agent's stopped flag and the run request on the
 * animator change together. Soldiers come from the shared fixture, and a plain object named
 * WarManager plays the activator or deactivator. Two helpers state the whole expected picture for
 * "moving" and "held still", and the tests lead soldiers from one to the other, with the
 * navigation system running where real walking matters.
 */
#include "battle/movement/move_ability.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/movement/movement_test_fixture.h"
#include "engine/core/log.h"
#include "frameworks/units/active_component_extensions.h"

namespace Tovarin::movement_test {
namespace {

using engine::Vector3;
using UnitFramework::AddActivator;
using UnitFramework::RemoveActivator;

class MoveAbilityTest : public MovementTest {
  protected:
    // The run requests on the soldier's stack.
    static int RunRequests(Character* soldier, const CharacterAnimationType* run) {
        int count = 0;
        // Counts by animation type, since that is what the ability asks for; the animation itself
        // is found from the soldier's model.
        for (const auto& entry : AnimatorOf(soldier)->AnimationDatas())
            if (entry->animation && entry->animation->type.get() == run) ++count;
        return count;
    }

    // Beyond the flags, this wants exactly one run request, on top of the stack (the back of the
    // list) and set by this very ability, so a request left over or made by another setter fails.
    void ExpectMoving(Character* soldier) {
        MoveAbility* move = MoveOf(soldier);
        EXPECT_TRUE(move->IsActive());
        EXPECT_FALSE(AgentOf(soldier)->isStopped());
        EXPECT_TRUE(move->AnimationSet());
        EXPECT_EQ(RunRequests(soldier, runType.get()), 1);
        const auto& top = AnimatorOf(soldier)->AnimationDatas().back();
        EXPECT_EQ(top->animation, run);
        EXPECT_EQ(top->setterID, move->GetInstanceID());
        EXPECT_EQ(top->priority, 1.0f);
        EXPECT_EQ(top->duration, -1.0f);
    }
    // With the run request gone, idle must be back on top.
    void ExpectHeldStill(Character* soldier) {
        MoveAbility* move = MoveOf(soldier);
        EXPECT_FALSE(move->IsActive());
        EXPECT_TRUE(AgentOf(soldier)->isStopped());
        EXPECT_FALSE(move->AnimationSet());
        EXPECT_EQ(RunRequests(soldier, runType.get()), 0);
        EXPECT_EQ(AnimatorOf(soldier)->AnimationDatas().back()->animation, idle);
    }

    const SoldierSetup full{.move = true, .animator = true};
};

TEST_F(MoveAbilityTest, ASpawnedSoldierStandsStillUntilTheWarFreesIt) {
    // Spawn steps one frame, so the soldier is already initialized, and its agent stopped, when
    // the target is set.
    Character* soldier = Spawn(1, full)[0];
    TargeterOf(soldier)->target = Vector3(0, 0, 30);
    MakeNavigation();
    // Four frames of 0.25 s make one second, in which the soldier gets a path but must not leave
    // the origin.
    player.StepFrames(4, kFrame);
    ExpectHeldStill(soldier);
    EXPECT_TRUE(AgentOf(soldier)->hasPath()) << "sent, but stopped";
    EXPECT_EQ(soldier->transform().position(), Vector3(0, 0, 0));

    engine::GameObject* war = engine::GameObject::Create("WarManager");
    AddActivator(MoveOf(soldier), war);
    AddActivator(MoveOf(soldier), war);  // counts once: one run request
    ExpectMoving(soldier);
    player.StepFrames(4, kFrame);
    EXPECT_GT(soldier->transform().position().z, 0.0f);
}

// One way to switch the ability off, paired with the step that undoes it.
struct SwitchOff {
    std::string name;
    void (*off)(MoveAbility* move, engine::GameObject* war);
    void (*on)(MoveAbility* move, engine::GameObject* war);
};

TEST_F(MoveAbilityTest, EveryWayOfSwitchingItOffStopsTheAgentAndDropsTheRunRequest) {
    const std::vector<SwitchOff> cases = {
        {"the activator leaves", [](MoveAbility* m, engine::GameObject* w) { RemoveActivator(m, w); },
         [](MoveAbility* m, engine::GameObject* w) { AddActivator(m, w); }},
        {"the war's end holds it off", [](MoveAbility* m, engine::GameObject* w) { m->AddDeactivator(w); },
         [](MoveAbility* m, engine::GameObject* w) { m->RemoveDeactivator(w); }},
        {"its component is disabled", [](MoveAbility* m, engine::GameObject*) { m->set_enabled(false); },
         [](MoveAbility* m, engine::GameObject*) { m->set_enabled(true); }},
    };
    engine::GameObject* war = engine::GameObject::Create("WarManager");
    for (const SwitchOff& c : cases) {
        SCOPED_TRACE(c.name);
        // A new soldier for each case, so no activator, deactivator or disabled component carries
        // over from the one before.
        Character* soldier = Spawn(1, full)[0];
        AddActivator(MoveOf(soldier), war);
        ExpectMoving(soldier);
        // Only the first case takes the activator away; in the other two it stays, and the
        // deactivator or the disabled component has to win over it.
        c.off(MoveOf(soldier), war);
        ExpectHeldStill(soldier);
        c.on(MoveOf(soldier), war);
        // Coming back must add the run request anew, and again just once.
        ExpectMoving(soldier);
        engine::DestroyImmediate(&soldier->gameObject());
    }
}

// The winners of a war: their move ability is held off while their agents still have somewhere to go.
TEST_F(MoveAbilityTest, ADisabledMoveAbilityStopsTheAgentWhereItIs) {
    Character* soldier = Spawn(1, full)[0];
    // Far enough that the soldier is still on its way after the 12 frames (3 s) stepped before the
    // path is checked.
    TargeterOf(soldier)->target = Vector3(0, 0, 50);
    MakeNavigation();
    engine::GameObject* war = engine::GameObject::Create("WarManager");
    AddActivator(MoveOf(soldier), war);
    player.StepFrames(4, kFrame);
    engine::NavMeshAgent* agent = AgentOf(soldier);
    // Asserted, because a soldier that never moved would make the standstill checks below pass for
    // nothing.
    ASSERT_GT(agent->velocity().z, 0.0f);

    MoveOf(soldier)->AddDeactivator(war);
    player.StepFrames(4, kFrame);  // brakes
    // Taken only after the braking frames; the position still changes while the agent slows down.
    Vector3 stoppedAt = soldier->transform().position();
    player.StepFrames(4, kFrame);
    EXPECT_EQ(soldier->transform().position(), stoppedAt);
    EXPECT_EQ(agent->velocity(), Vector3(0, 0, 0));
    EXPECT_TRUE(agent->hasPath()) << "the navigation system still sends it; the agent keeps its path";

    // The activator was never removed, so lifting the deactivator alone sets the soldier walking
    // again.
    MoveOf(soldier)->RemoveDeactivator(war);
    player.StepFrames(2, kFrame);
    EXPECT_GT(soldier->transform().position().z, stoppedAt.z);
}

TEST_F(MoveAbilityTest, ASoldierWithoutAModelMovesWithoutARunRequest) {
    // Created before the soldier, so that a message logged at spawn, activation or deactivation
    // would be caught by the last check.
    engine::CapturingLogSink sink;
    Character* soldier = Spawn(1, SoldierSetup{.move = true})[0];
    engine::GameObject* war = engine::GameObject::Create("WarManager");
    AddActivator(MoveOf(soldier), war);
    EXPECT_TRUE(MoveOf(soldier)->IsActive());
    EXPECT_FALSE(MoveOf(soldier)->AnimationSet());
    EXPECT_FALSE(AgentOf(soldier)->isStopped());
    RemoveActivator(MoveOf(soldier), war);
    EXPECT_TRUE(AgentOf(soldier)->isStopped());
    EXPECT_TRUE(sink.Texts().empty());
}

}  // namespace
}  // namespace Tovarin::movement_test
