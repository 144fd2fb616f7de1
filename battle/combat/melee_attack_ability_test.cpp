/*
 * Plays the melee attack in a small battle world and checks its states, end times, agent speed,
 * animation request and the hits its target records. Each test spawns a swordsman and an enemy,
 * hands over the target directly or lets an AgressiveSystem find it, then steps the clock. One
 * step is a quarter of a second, so the delays are picked to end exactly on a frame where a
 * boundary matters. Hits are counted by a HealthEvents listener that has to exist before the
 * strike.
 */
#include "battle/combat/melee_attack_ability.h"

#include <gtest/gtest.h>

#include "battle/army/unit_blueprint.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/register_battle_attack_types.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace Tovarin::combat_test {
namespace {

using State = MeleeAttackAbility::AbilityState;

// The defaults make the cycle scale 2 / (0.5 + 1.5) = 1, so the delays are also the real lengths
// in seconds: two frames of wind-up and six of recovery. Changing one delay alone shifts both
// phases.
struct MeleeSetup {
    float attackRate = 2;
    float preAttackDelay = 0.5f;
    float postAttackDelay = 1.5f;
    float attackRange = 1;
    float damage = 7;
};

// The members are built in declaration order before the constructor body runs: dummy needs world,
// and the body needs strike and strikeType.
class MeleeAttackTest : public ::testing::Test {
  protected:
    MeleeAttackTest() {
        RegisterBattleAttackTypes();
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        // The clip carries the same type object that Melee() names as attackAnimation, which ties
        // the attack's request to a clip in the model.
        strike->type = strikeType;
        strike->slice.duration = 1.0f;
    }

    engine::Template Melee(const MeleeSetup& setup) {
        UnitBlueprint::Attack attack;
        attack.attackRate = setup.attackRate;
        attack.preAttackDelay = setup.preAttackDelay;
        attack.postAttackDelay = setup.postAttackDelay;
        attack.attackRange = setup.attackRange;
        attack.damage = setup.damage;
        attack.attackAnimation = strikeType;
        // Only the enemy side is listed, so a search for targets considers the units spawned
        // there.
        attack.agressableCharacters = {world.enemySide};
        return SoldierBuilder("Swordsman")
            .Speed(4)
            .Health()
            .Model({world.idle, strike})
            .Attack(attack)
            .Build();
    }

    static MeleeAttackAbility* AttackOf(Character* unit) { return unit->GetAbility<MeleeAttackAbility>(); }
    static float Now() { return static_cast<float>(engine::Time::time()); }
    static float AgentSpeed(Character* unit) {
        return unit->gameObject().GetComponent<engine::NavMeshAgent>()->speed();
    }
    // Recognises the strike by the priority of the last stack entry, not by its clip. An empty
    // stack counts as not shown.
    static bool StrikeShown(Character* unit) {
        const auto& stack = unit->GetAbility<AnimatorAbility>()->AnimationDatas();
        return !stack.empty() && stack.back()->priority == MeleeAttackAbility::kAttackPriority;
    }

    CombatWorld world;
    engine::Template dummy = world.SoldierTemplate({.attack = false, .agent = false}, "Dummy");
    std::shared_ptr<CharacterAnimationType> strikeType = std::make_shared<CharacterAnimationType>("Strike");
    std::shared_ptr<CharacterAnimation> strike = std::make_shared<CharacterAnimation>("Strike");
};

TEST_F(MeleeAttackTest, CycleSplitsTheRateByTheDelaysAndChangesOnlyAfterTheEndTime) {
    Character* swordsman = world.Spawn(Melee({}), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 0.5f});
    HealthEvents events(CombatWorld::HealthOf(enemy));
    MeleeAttackAbility* attack = AttackOf(swordsman);
    // The target is given by hand, so the very next step can start the wind-up without waiting for
    // a search.
    attack->SetAgroTarget(enemy);

    world.Step();
    ASSERT_EQ(attack->State(), State::PreAttack);
    float windUpStart = Now();
    EXPECT_FLOAT_EQ(attack->StateEndTime(), windUpStart + 0.5f);
    // The agent's speed of 4 times the slowdown of 0.1.
    EXPECT_FLOAT_EQ(AgentSpeed(swordsman), 0.4f);
    EXPECT_TRUE(StrikeShown(swordsman));

    // The frame that reaches the end time exactly changes nothing.
    world.Step(2);
    ASSERT_FLOAT_EQ(Now(), attack->StateEndTime());
    EXPECT_EQ(attack->State(), State::PreAttack);
    EXPECT_TRUE(events.hits.empty());

    // One more frame passes the end time, 0.75 s after the wind-up began, and the hit lands here.
    world.Step();
    ASSERT_EQ(attack->State(), State::PostAttack);
    float hitTime = Now();
    ASSERT_EQ(events.hits.size(), 1u);
    EXPECT_FLOAT_EQ(events.hits[0].damage, 7);
    EXPECT_EQ(events.hits[0].source.get(), swordsman);
    // The recovery is counted from the frame of the hit, not from the planned end of the wind-up,
    // so the late quarter second is not made up.
    EXPECT_FLOAT_EQ(attack->StateEndTime(), hitTime + 1.5f);

    // Six frames are exactly the 1.5 s recovery, which again is not enough to leave the state.
    world.Step(6);
    ASSERT_FLOAT_EQ(Now(), attack->StateEndTime());
    EXPECT_EQ(attack->State(), State::PostAttack);

    // The target is still in reach, so the recovery leads straight into a new wind-up, which by
    // itself deals no damage.
    world.Step();
    EXPECT_EQ(attack->State(), State::PreAttack);
    EXPECT_FLOAT_EQ(attack->StateEndTime(), Now() + 0.5f);
    EXPECT_EQ(events.hits.size(), 1u);
}

// Each position is tried with a fresh enemy and the same swordsman, so every case also shows that
// the previous one left no state behind. With the swordsman at the origin, z serves as the forward
// component: -0.4 lies above kBehind and is struck, while -0.5 equals it and is not. A distance of
// exactly 1 does not count as within a range of 1.
TEST_F(MeleeAttackTest, TargetBehindIsNotStruckAndOneLeavingReachEndsTheCycle) {
    struct Case {
        engine::Vector3 where;
        bool attacked;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, true},      // ahead
        {{0.6f, 0, -0.4f}, true},  // beside, slightly back
        {{0, 0, -0.5f}, false},    // exactly on the limit behind
        {{0, 0, -0.8f}, false},    // behind
        {{0, 0, 1.0f}, false},     // ahead but not within reach
    };
    Character* swordsman = world.Spawn(Melee({}), world.playerSide, {0, 0, 0});
    MeleeAttackAbility* attack = AttackOf(swordsman);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where.x << "," << c.where.z);
        Character* enemy = world.Spawn(dummy, world.enemySide, c.where);
        HealthEvents events(CombatWorld::HealthOf(enemy));
        attack->SetAgroTarget(enemy);
        // Twelve frames are 3 s, enough for the wind-up and the hit on the fourth frame.
        world.Step(12);
        EXPECT_EQ(!events.hits.empty(), c.attacked);
        if (!c.attacked) {
            EXPECT_EQ(attack->State(), State::None);
        }
        // Leaving reach ends the cycle: full speed again and no strike request.
        enemy->SetPosition({0, 0, 50});
        // Long enough to finish whatever phase the attack was in, since a full cycle takes ten
        // frames here: three to pass the wind-up and seven to pass the recovery.
        world.Step(12);
        EXPECT_EQ(attack->State(), State::None);
        EXPECT_FLOAT_EQ(AgentSpeed(swordsman), 4);
        EXPECT_FALSE(StrikeShown(swordsman));
        // Clears the target so that the next case starts from an idle attack.
        attack->SetAgroTarget(nullptr);
    }
}

// The enemy stands 10 away with a reach of 1, so the attack never gets past chasing and only the
// navigation flag changes. The AgressiveSystem is needed because the target must come back through
// a search, not from the test.
TEST_F(MeleeAttackTest, ChasesItsTargetAgainAfterAStun) {
    engine::GameObject* systemObject = engine::GameObject::Create("AgressiveSystem");
    systemObject->AddComponent<AgressiveSystem>();
    Character* swordsman = world.Spawn(Melee({}), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 10});
    MeleeAttackAbility* attack = AttackOf(swordsman);
    world.Step(2);
    ASSERT_EQ(attack->AgroTarget(), enemy);
    ASSERT_TRUE(attack->HasNavigationTarget());
    EXPECT_EQ(attack->GetNavigationTarget(), enemy->Position());

    engine::GameObject* stun = engine::GameObject::Create("Stun");
    // The stun is modelled as a deactivator object; the ability stays off until that same object
    // is removed.
    attack->AddDeactivator(stun);
    world.Step();
    EXPECT_FALSE(attack->HasNavigationTarget());
    EXPECT_EQ(attack->AgroTarget(), enemy);  // kept through the stun
    // The cleared navigation flag is what asks for a new search, even though a target is still
    // held.
    EXPECT_TRUE(attack->NeedsTarget());

    attack->RemoveDeactivator(stun);
    // The search hands back the same enemy, and SetAgroTarget must restore the flag in that case
    // instead of ignoring the repeat.
    world.Step(2);
    EXPECT_EQ(attack->AgroTarget(), enemy);
    EXPECT_TRUE(attack->HasNavigationTarget());
}

TEST_F(MeleeAttackTest, TargetLeavingTheGameIsDropped) {
    Character* swordsman = world.Spawn(Melee({}), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 0.5f});
    MeleeAttackAbility* attack = AttackOf(swordsman);
    attack->SetAgroTarget(enemy);
    world.Step();
    ASSERT_EQ(attack->State(), State::PreAttack);
    // Returning the enemy to the pool disposes it in the middle of a wind-up, so the attack has to
    // let go of a target that it was about to strike.
    LifetimeManagement::LifetimePool::RestoreInstance(&enemy->gameObject());
    world.Step();
    EXPECT_EQ(attack->AgroTarget(), nullptr);
    EXPECT_FALSE(attack->HasNavigationTarget());
}

TEST_F(MeleeAttackTest, DelaysAddingUpToZeroAreRejected) {
    // The sink has to be in place before the spawn, because the error is logged while the ability
    // initializes.
    engine::CapturingLogSink sink;
    Character* swordsman =
        world.Spawn(Melee({.preAttackDelay = 0, .postAttackDelay = 0}), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 0.5f});
    HealthEvents events(CombatWorld::HealthOf(enemy));
    MeleeAttackAbility* attack = AttackOf(swordsman);
    EXPECT_FALSE(attack->DelaysValid());
    EXPECT_TRUE(
        sink.Contains(engine::LogLevel::Error,
                      "MeleeAttackAbility on Attack: preAttackDelay + postAttackDelay must be above 0; "
                      "the attack is off"));
    // The enemy is ahead and within reach, so the rejected delays are the only thing that keeps
    // the attack idle.
    attack->SetAgroTarget(enemy);
    world.Step(8);
    EXPECT_EQ(attack->State(), State::None);
    EXPECT_TRUE(events.hits.empty());
}

}  // namespace
}  // namespace Tovarin::combat_test
