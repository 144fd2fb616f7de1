/*
 * These tests drive the damage system through a CombatWorld and check health and recorded hits.
 * One Step resolves a request and the next applies it, so the tests free, move or replace
 * characters between the two. The last test plays one seeded battle under both job executors and
 * compares the outcomes.
 */
#include "battle/combat/area_damage_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "battle/combat/health_test_fixture.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin::combat_test {
namespace {

class AreaDamageSystemTest : public ::testing::Test {
  protected:
    Character* Enemy(engine::Vector3 position) { return w.Spawn(soldier, w.enemySide, position); }
    Character* Ally(engine::Vector3 position) { return w.Spawn(soldier, w.playerSide, position); }
    static float HealthOf(Character* c) { return CombatWorld::HealthOf(c)->Health(); }

    CombatWorld w;
    // Members initialise in declaration order, so this must stay below w, which builds the
    // template.
    engine::Template soldier = w.SoldierTemplate({.animator = false, .agent = false});
};

TEST_F(AreaDamageSystemTest, AHitIsResolvedAtOneUpdateAndAppliedExactlyAtTheNext) {
    Character* enemy = Enemy({0, 0, 0});
    Character* bomber = Ally({5, 0, 0});
    HealthEvents events(CombatWorld::HealthOf(enemy));

    // The enemy is 1 away from the centre with radius 2, so the search finds it.
    w.area->AddDamage(10, 2, {1, 0, 0}, bomber, w.enemySide);
    w.Step();  // resolved against this frame's positions
    EXPECT_EQ(HealthOf(enemy), 100);
    EXPECT_TRUE(w.area->IsScheduled());
    // Leaving the circle now does not save it: the search is done.
    enemy->transform().set_position({50, 0, 0});

    w.Step();
    EXPECT_EQ(HealthOf(enemy), 90);
    ASSERT_EQ(events.hits.size(), 1u);
    EXPECT_EQ(events.hits[0].source.get(), bomber);
    EXPECT_EQ(events.hits[0].sourcePosition, engine::Vector3(1, 0, 0));
    EXPECT_EQ(events.hits[0].damage, 10);

    // Further steps would expose a request left in the list or a hit left in the queue.
    w.Step(3);
    EXPECT_EQ(HealthOf(enemy), 90);  // applied once
}

TEST_F(AreaDamageSystemTest, TheCircleLiesOnTheGroundIsStrictAndHitsOnlyTheAttackedSide) {
    struct Case {
        const char* name;
        engine::Vector3 position;
        bool enemy;
        float health;
    };
    // The first unit is 1 from the first centre and 0 from the second, so it loses 20 of 100. The
    // second would be about 5.1 away if height counted; on the ground it is 1 from the first
    // centre and about 1.41 from the second, whose radius is 0.5, so it takes one hit.
    const std::vector<Case> cases = {
        {"inside both circles: two hits", {1, 0, 0}, true, 80},
        {"high above, inside on the ground", {0, 5, 1}, true, 90},
        {"exactly at the radius", {0, 0, 2}, true, 100},
        {"just inside", {-1.99f, 0, 0}, true, 90},
        {"own side inside", {0, 0, 0}, false, 100},
    };
    std::vector<Character*> units;
    for (const Case& c : cases) units.push_back(c.enemy ? Enemy(c.position) : Ally(c.position));

    w.area->AddDamage(10, 2, {0, 0, 0}, nullptr, w.enemySide);
    w.area->AddDamage(10, 0.5f, {1, 0, 0}, nullptr, w.enemySide);
    w.Step(2);

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(HealthOf(units[i]), cases[i].health);
    }
}

TEST_F(AreaDamageSystemTest, ASideOutsideTheRegistryHitsNobody) {
    Character* enemy = Enemy({0, 0, 0});
    w.area->AddDamage(10, 2, {0, 0, 0}, nullptr, MakeSide("Stranger"));
    // The pointer overload passes get(), so AddDamage receives a null attackGroup here.
    w.area->AddDamage(10, 2, {0, 0, 0}, nullptr, CharactersGroupPtr());
    w.Step(2);
    EXPECT_EQ(HealthOf(enemy), 100);
}

// The two rounds reach different checks. A slot left free fails IsLive, while a slot taken again
// is live, so the hit is rejected by comparing LastFreed with scheduledAt.
TEST_F(AreaDamageSystemTest, AHitWhoseTargetSlotWasFreedIsDroppedEvenWhenTheSlotIsTakenAgain) {
    for (bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "slot taken again" : "slot left free");
        Character* target = Enemy({0, 0, 0});
        int slot = target->ID.value;
        HealthEvents events(CombatWorld::HealthOf(target));
        w.area->AddDamage(10, 2, {0, 0, 0}, nullptr, w.enemySide);
        w.Step();
        ASSERT_TRUE(w.area->IsScheduled());

        // Freed after scheduling and before applying, which puts the slot's stamp above
        // scheduledAt.
        LifetimeManagement::LifetimePool::RestoreInstance(&target->gameObject());
        ASSERT_FALSE(w.world->existingCharacters[slot]);
        Character* newcomer = nullptr;
        if (reused) {
            // A plain copy starts (and registers) at the beginning of the next frame, before the updates.
            engine::GameObject* copy = soldier.InstantiateInactive();
            newcomer = copy->GetComponent<Character>();
            newcomer->group = w.enemySide;
            copy->SetActive(true);
        }
        w.Step();

        EXPECT_TRUE(events.hits.empty());
        if (reused) {
            // Without the same slot, the check on the newcomer's health would prove nothing about
            // reuse.
            ASSERT_EQ(newcomer->ID.value, slot);
            ASSERT_TRUE(w.InSlot(newcomer));
            EXPECT_EQ(HealthOf(newcomer), 100);
            engine::Destroy(&newcomer->gameObject());
            w.Step();
        }
    }
}

// The stamp is taken in AddDamage, so a source freed before or after the search is newer than the
// request in both cases. The target still takes the hit.
TEST_F(AreaDamageSystemTest, AHitWhoseSourceLeftCarriesNoSource) {
    struct Case {
        const char* name;
        bool freeBeforeSearch;
    };
    for (const Case& c : {Case{"source gone before the search", true}, Case{"source gone after it", false}}) {
        SCOPED_TRACE(c.name);
        Character* enemy = Enemy({0, 0, 0});
        Character* bomber = Ally({5, 0, 0});
        HealthEvents events(CombatWorld::HealthOf(enemy));

        w.area->AddDamage(10, 2, {0, 0, 0}, bomber, w.enemySide);
        if (c.freeBeforeSearch) LifetimeManagement::LifetimePool::RestoreInstance(&bomber->gameObject());
        w.Step();
        if (!c.freeBeforeSearch) LifetimeManagement::LifetimePool::RestoreInstance(&bomber->gameObject());
        // Someone else takes the source's slot; it is not the source.
        Character* other = Ally({6, 0, 0});
        // The slot must be occupied again, otherwise IsLive alone would explain the null source.
        ASSERT_EQ(other->ID.value, bomber->ID.value);
        w.Step();

        ASSERT_EQ(events.hits.size(), 1u);
        EXPECT_EQ(events.hits[0].source.get(), nullptr);
        // Both characters go back so that the next case starts without them.
        LifetimeManagement::LifetimePool::RestoreInstance(&enemy->gameObject());
        LifetimeManagement::LifetimePool::RestoreInstance(&other->gameObject());
    }
}

// One battle with many requests; every hit as (damage, slot) in the order applied, and each enemy's health.
struct Outcome {
    std::vector<std::tuple<float, int>> hits;
    std::vector<float> healths;
};

// Each call builds its own world and restarts the seed, so the executor is the one input that
// differs. Start health is far above the total damage: the 120 requests add up to 14460, even if
// all of them hit the same character.
Outcome RunBattle(engine::JobExecutor executor) {
    CombatWorld w(executor);
    engine::Template soldier = w.SoldierTemplate({.startHealth = 100000, .animator = false, .agent = false});
    std::vector<Character*> enemies;
    for (int i = 0; i < 60; ++i) {
        Character* c = LifetimeManagement::LifetimePool::GetInstance<Character>(
            soldier, nullptr,
            {static_cast<float>(i % 10), static_cast<float>(i % 3), static_cast<float>(i / 10)},
            engine::Quaternion::identity);
        // Every fourth character, 15 of 60, is on the side that is not attacked and should stay
        // out of the hits.
        c->group = i % 4 == 0 ? w.playerSide : w.enemySide;
        enemies.push_back(c);
    }
    w.Step();

    Outcome outcome;
    std::vector<std::unique_ptr<HealthEvents>> listeners;
    for (Character* c : enemies) {
        HealthAbility* health = CombatWorld::HealthOf(c);
        int slot = c->ID.value;
        health->Damaged.Add(
            [&outcome, slot](HealthAbility*, Damage hit) { outcome.hits.emplace_back(hit.damage, slot); });
    }
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The multiplication wraps at 32 bits by design. The upper 24 bits divided by 2^24 fit a
        // float exactly and give values from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int frame = 0; frame < 3; ++frame) {
        // Damage runs 1 to 40, then 101 to 140, then 201 to 240, so each value names one request
        // and grows in the order the requests are made.
        for (int r = 0; r < 40; ++r)
            w.area->AddDamage(static_cast<float>(frame * 100 + r + 1), 0.5f + 3 * next(),
                              {10 * next(), 2 * next(), 6 * next()}, enemies[0], w.enemySide);
        w.Step();
    }
    // The loop's last Step only scheduled the third frame's requests; this one applies them.
    w.Step();
    for (Character* c : enemies) outcome.healths.push_back(CombatWorld::HealthOf(c)->Health());
    return outcome;
}

TEST(AreaDamageExecutorsTest, SerialAndParallelExecutorsApplyTheSameHitsInRequestOrder) {
    Outcome serial = RunBattle(engine::JobExecutor::Serial);
    Outcome parallel = RunBattle(engine::JobExecutor::Parallel);

    // Guards against two empty or tiny hit lists passing as equal.
    ASSERT_GT(serial.hits.size(), 200u);
    // Comparing the vectors checks the order of the hits as well as their contents.
    EXPECT_EQ(serial.hits, parallel.hits);
    EXPECT_EQ(serial.healths, parallel.healths);
    // The damage names the request, so the order is by request, then by slot.
    EXPECT_TRUE(std::is_sorted(serial.hits.begin(), serial.hits.end()));
}

}  // namespace
}  // namespace Tovarin::combat_test
