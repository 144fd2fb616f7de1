/*
 * Checks projectile flight from launch to damage by stepping a small battle world with chosen
 * frame lengths. Arrows go through a shared launch helper that gives each shot its own hit
 * counter, numbered in launch order, and the tests compare positions, counters and recorded damage
 * after a known amount of flight time. The bomb test builds its own template, because its payload
 * and explosion differ from the arrow's.
 */
#include "battle/combat/ballistic_system.h"

#include <gtest/gtest.h>

#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/bomb.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/register_battle_attack_types.h"
#include "engine/time/time.h"

namespace Tovarin::combat_test {
namespace {

class BallisticSystemTest : public ::testing::Test {
  protected:
    BallisticSystemTest() {
        RegisterBattleAttackTypes();
        system = engine::GameObject::Create("BallisticSystem")->AddComponent<BallisticSystem>();
        world.Step();
    }
    // The time scale is global and one test sets it to 0; left that way, it would freeze the tests
    // that run after it.
    ~BallisticSystemTest() override { engine::Time::setTimeScale(1); }

    // A pooled arrow from `start` at `target`; it registers and starts flying with the next frame.
    Ballistic* Shoot(engine::Vector3 start, engine::Vector3 target, Character* at = nullptr,
                     float durationPerMeter = Ballistic::kDefaultDurationPerMeter) {
        auto* ballistic = LifetimeManagement::LifetimePool::GetInstance<Ballistic>(
            arrow, nullptr, start, engine::Quaternion::identity);
        ballistic->durationPerMeter = durationPerMeter;
        ballistic->minBallisticUp = kMinUp;
        // The per-metre values must be set before this call, which multiplies them by the
        // distance.
        ballistic->SetFlight(start, target, engine::Vector3::Distance(start, target));
        ballistic->targetCharacter = at;
        ballistic->GetComponent<Arrow>()->SetDamage(12);
        hits.push_back(0);
        // The handler captures an index, not a pointer to the counter, because a later shot can
        // make the vector reallocate.
        int slot = static_cast<int>(hits.size()) - 1;
        connections.push_back(ballistic->OnHit.Add([this, slot](Ballistic*) { ++hits[slot]; }));
        return ballistic;
    }
    void Step(int frames, float delta) { world.player->StepFrames(frames, delta); }

    static constexpr float kMinUp = 0.5f;
    CombatWorld world;
    BallisticSystem* system = nullptr;
    engine::Template arrow{"Arrow", [](engine::GameObject& object) {
                               object.AddComponent<Ballistic>();
                               object.AddComponent<Arrow>();
                           }};
    std::vector<int> hits;
    std::vector<engine::Connection> connections;
};

TEST_F(BallisticSystemTest, TenMetreShotFliesAThirdOfASecondOverItsApex) {
    Ballistic* shot = Shoot({0, 0, 0}, {10, 0, 0});
    // 10 metres at 1/30 s per metre.
    EXPECT_FLOAT_EQ(shot->animationDuration, 1.0f / 3);
    // 10 metres times 6 per metre, plus the minimum of 0.5.
    EXPECT_FLOAT_EQ(shot->maxBallisticUp, 60 + kMinUp);
    Step(1, 1.0f / 6);  // registers and flies half the way
    ASSERT_EQ(system->Count(), 1);
    engine::Vector3 mid = shot->transform().position();
    EXPECT_NEAR(mid.x, 5, 1e-3);
    // Half of the flight is the top of the arc, where the full height of 60.5 is added to a level
    // path.
    EXPECT_NEAR(mid.y, 60 + kMinUp, 1e-3);
    EXPECT_EQ(hits[0], 0);
}

TEST_F(BallisticSystemTest, RaisesOneHitInTheFrameItArrivesAndTheArrowDamagesOnce) {
    Character* target =
        world.Spawn(world.SoldierTemplate({.attack = false, .agent = false}), world.enemySide, {10, 0, 0});
    HealthEvents events(CombatWorld::HealthOf(target));
    Ballistic* shot = Shoot({0, 0, 0}, {10, 0, 0}, target);
    Step(3, 0.1f);  // 0.3 of a 1/3 s flight
    EXPECT_EQ(hits[0], 0);
    // Each frame adds 0.3 of the flight, so progress goes from 0.9 to 1.2 here. The ground
    // position is clamped, which is why x ends at 10 and not 12.
    Step(1, 0.1f);
    EXPECT_EQ(hits[0], 1);
    EXPECT_NEAR(shot->transform().position().x, 10, 1e-4);
    ASSERT_EQ(events.hits.size(), 1u);
    EXPECT_FLOAT_EQ(events.hits[0].damage, 12);
    // One second is well past the arrow's return delay of 0.3 s, so the system must have dropped
    // it too.
    Step(10, 0.1f);  // back in the pool by now
    EXPECT_EQ(hits[0], 1);
    EXPECT_EQ(events.hits.size(), 1u);
    EXPECT_EQ(system->Count(), 0);
}

TEST_F(BallisticSystemTest, FlightWithNoLengthOrNoDurationLandsAtOnceAndOnlyOnce) {
    // Start equals target, so this shot has neither ground length nor duration; the next one has
    // length but a duration of 0.
    Ballistic* still = Shoot({3, 1, 3}, {3, 1, 3});
    Ballistic* instant = Shoot({0, 0, 0}, {4, 0, 0}, nullptr, 0);
    Step(1, 0.1f);
    EXPECT_EQ(hits[0], 1);
    EXPECT_EQ(hits[1], 1);
    EXPECT_NEAR(instant->transform().position().x, 4, 1e-5);
    EXPECT_NEAR(still->transform().position().y, 1, 1e-5);
    // These 0.2 s are shorter than the 0.3 s return delay, so both arrows are still registered and
    // only the landed mark prevents a second hit.
    Step(2, 0.1f);
    EXPECT_EQ(hits[0], 1);
    EXPECT_EQ(hits[1], 1);
}

TEST_F(BallisticSystemTest, PausedProjectilesStayPut) {
    Ballistic* shot = Shoot({0, 0, 0}, {10, 0, 0});
    // Two frames bring it to 0.6 of the flight, so it is stopped in mid-air and not merely resting
    // at its target.
    Step(2, 0.1f);
    engine::Vector3 where = shot->transform().position();
    engine::Time::setTimeScale(0);
    Step(5, 0.1f);
    EXPECT_EQ(shot->transform().position(), where);
    EXPECT_EQ(hits[0], 0);
}

TEST_F(BallisticSystemTest, BombBlastsTheTargetsSideAroundTheAimPointOnce) {
    engine::Template soldier = world.SoldierTemplate({.attack = false, .agent = false});
    // Distances from the aim point are 0, 1, 5 and 1 against a blast range of 2. The third unit is
    // spared by distance, the fourth only by its side.
    Character* target = world.Spawn(soldier, world.enemySide, {6, 0, 0});
    Character* near = world.Spawn(soldier, world.enemySide, {6, 0, 1});
    Character* far = world.Spawn(soldier, world.enemySide, {6, 0, 5});
    Character* friendly = world.Spawn(soldier, world.playerSide, {6, 0, -1});
    HealthEvents targetEvents(CombatWorld::HealthOf(target));
    HealthEvents nearEvents(CombatWorld::HealthOf(near));
    HealthEvents farEvents(CombatWorld::HealthOf(far));
    HealthEvents friendlyEvents(CombatWorld::HealthOf(friendly));
    engine::Template blast("Blast", [](engine::GameObject&) {});
    engine::Template bombTemplate("Bomb", [blast](engine::GameObject& object) {
        object.AddComponent<Ballistic>();
        Bomb* bomb = object.AddComponent<Bomb>();
        bomb->range = 2;
        bomb->explosionTemplate = blast;
    });
    auto* shot = LifetimeManagement::LifetimePool::GetInstance<Ballistic>(bombTemplate, nullptr, {0, 0, 0},
                                                                          engine::Quaternion::identity);
    // 6 metres take 0.2 s, so the bomb lands within the first frame of 0.25 s.
    shot->SetFlight({0, 0, 0}, {6, 0, 0}, 6);
    shot->targetCharacter = target;
    shot->GetComponent<Bomb>()->SetDamage(20);
    // Three seconds cover the flight but not the explosion's lifetime of five.
    Step(12, 0.25f);
    EXPECT_EQ(targetEvents.hits.size(), 1u);
    EXPECT_EQ(nearEvents.hits.size(), 1u);
    EXPECT_TRUE(farEvents.hits.empty());
    EXPECT_TRUE(friendlyEvents.hits.empty());
    using LifetimeManagement::LifetimePool;
    // Copies made minus copies waiting in the pool gives the number in use.
    auto explosionsOut = [&] { return LifetimePool::CopyCount(blast) - LifetimePool::WaitingCount(blast); };
    EXPECT_EQ(explosionsOut(), 1);
    Step(12, 0.25f);  // its five seconds are over
    EXPECT_EQ(explosionsOut(), 0);
    EXPECT_EQ(targetEvents.hits.size(), 1u);
}

}  // namespace
}  // namespace Tovarin::combat_test
