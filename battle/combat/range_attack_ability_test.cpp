/*
 * Checks the ranged attack together with real projectiles: timing of the shot, where it is aimed,
 * the damage on landing and the rejection of unusable delays. An archer built by Archer() is given
 * its target by hand, and the world is stepped in quarter-second frames. Because the aim has a
 * random spread, positions are compared within the spread radius of 0.3 and not exactly.
 */
#include "battle/combat/range_attack_ability.h"

#include <gtest/gtest.h>

#include "battle/army/unit_blueprint.h"
#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/ballistic_system.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/register_battle_attack_types.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace Tovarin::combat_test {
namespace {

using State = RangeAttackAbility::AbilityState;

class RangeAttackTest : public ::testing::Test {
  protected:
    // The types are registered before the BallisticSystem is added, since that component is one of
    // them. The system carries the projectiles through their flight, which the landing check
    // depends on.
    RangeAttackTest() {
        RegisterBattleAttackTypes();
        UnitFramework::PassiveSystem::InitializeOnLoad();
        engine::GameObject::Create("BallisticSystem")->AddComponent<BallisticSystem>();
    }

    // Shoots from the unit itself (no shot point).
    engine::Template Archer(float preAttackDelay = 0.2f, float postAttackDelay = 0.5f) {
        UnitBlueprint::Attack attack;
        attack.kind = UnitBlueprint::AttackKind::Ranged;
        attack.attackRate = 1;
        attack.preAttackDelay = preAttackDelay;
        attack.postAttackDelay = postAttackDelay;
        attack.attackRange = 20;
        attack.damage = 9;
        attack.projectile = arrow;
        attack.agressableCharacters = {world.enemySide};
        return SoldierBuilder("Archer").Speed(2).Health().Attack(attack).Build();
    }
    static RangeAttackAbility* AttackOf(Character* unit) { return unit->GetAbility<RangeAttackAbility>(); }

    CombatWorld world;
    // Both components sit on one object: the attack takes the Ballistic from the pool and hands
    // its damage to the ammo found beside it.
    engine::Template arrow{"Arrow", [](engine::GameObject& object) {
                               object.AddComponent<Ballistic>();
                               object.AddComponent<Arrow>();
                           }};
    engine::Template dummy = world.SoldierTemplate({.attack = false, .agent = false}, "Dummy");
};

TEST_F(RangeAttackTest, ShootsAfterTheWindUpAndTheArrowLandsOnce) {
    Character* archer = world.Spawn(Archer(), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 10});
    HealthEvents events(CombatWorld::HealthOf(enemy));
    RangeAttackAbility* attack = AttackOf(archer);
    EXPECT_TRUE(attack->NeedsTarget());
    attack->SetAgroTarget(enemy);
    world.Step();
    ASSERT_EQ(attack->State(), State::PreAttack);
    // The rate of 1 is split over delays adding up to 0.7, so the wind-up lasts 0.2 / 0.7 s.
    EXPECT_FLOAT_EQ(attack->StateEndTime(), static_cast<float>(engine::Time::time()) + 0.2f / 0.7f);
    // The target is now held for the rest of the cycle.
    EXPECT_FALSE(attack->NeedsTarget());
    world.Step();  // 0.25 s of a 0.286 s wind-up
    EXPECT_EQ(attack->LastShot(), nullptr);
    // At 0.5 s the end time is passed, and the shot leaves in this frame.
    world.Step();
    ASSERT_EQ(attack->State(), State::PostAttack);
    Ballistic* shot = attack->LastShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->sourceCharacter.get(), archer);
    EXPECT_EQ(shot->targetCharacter.get(), enemy);
    // The flight time grows with distance: 10 units at 30 units per second.
    EXPECT_FLOAT_EQ(shot->animationDuration, 10.0f / 30);
    // The enemy stands still, so the aim is its position raised by 1, give or take the spread.
    EXPECT_LE(engine::Vector3::Distance(shot->targetPosition, engine::Vector3(0, 1, 10)), 0.3f + 1e-5f);
    // Two frames give 0.5 s, enough for the flight, and the single recorded hit shows that the
    // arrow does not strike twice.
    world.Step(2);  // the 1/3 s flight
    ASSERT_EQ(events.hits.size(), 1u);
    EXPECT_FLOAT_EQ(events.hits[0].damage, 9);
    EXPECT_EQ(events.hits[0].source.get(), archer);
}

TEST_F(RangeAttackTest, LeadsATargetMovingSideways) {
    Character* archer = world.Spawn(Archer(), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 10});
    RangeAttackAbility* attack = AttackOf(archer);
    attack->SetAgroTarget(enemy);
    // The wind-up starts in the first frame and the shot follows in the third, so four frames
    // leave one to spare.
    for (int frame = 0; frame < 4 && !attack->LastShot(); ++frame) {
        // Moving the enemy before each step by 3 times the frame length gives it a measured
        // velocity of 3 along x.
        enemy->SetPosition(enemy->Position() + engine::Vector3(3 * kFrame, 0, 0));
        world.Step();
    }
    Ballistic* shot = attack->LastShot();
    ASSERT_NE(shot, nullptr);
    ASSERT_FLOAT_EQ(enemy->Velocity().x, 3);
    engine::Vector3 aim = enemy->Position() + engine::Vector3(3 * shot->animationDuration, 1, 0);
    // This rules out an unled shot. At the third frame the enemy is at x = 2.25, about 10.25 away,
    // so the lead is about 1.03 and the offset must exceed 0.72, while spread alone could reach
    // only 0.3.
    EXPECT_GT(shot->targetPosition.x - enemy->Position().x, 3 * shot->animationDuration - 0.3f - 1e-4f);
    EXPECT_LE(engine::Vector3::Distance(shot->targetPosition, aim), 0.3f + 1e-3f);
}

TEST_F(RangeAttackTest, DelaysAddingUpToZeroAreRejected) {
    // Created before the spawn in order to catch the message logged at initialization.
    engine::CapturingLogSink sink;
    Character* archer = world.Spawn(Archer(0, 0), world.playerSide, {0, 0, 0});
    Character* enemy = world.Spawn(dummy, world.enemySide, {0, 0, 5});
    EXPECT_TRUE(
        sink.Contains(engine::LogLevel::Error,
                      "RangeAttackAbility on Attack: preAttackDelay + postAttackDelay must be above 0; "
                      "the attack is off"));
    AttackOf(archer)->SetAgroTarget(enemy);
    // One second would be ample for a shot with the usual delays, and the enemy at 5 is well
    // within the reach of 20.
    world.Step(4);
    EXPECT_EQ(AttackOf(archer)->State(), State::None);
    EXPECT_EQ(AttackOf(archer)->LastShot(), nullptr);
}

}  // namespace
}  // namespace Tovarin::combat_test
