/*
 * Checks the level lookups on their own and then their effect on a pooled unit. The fixture builds
 * one shared progression and a soldier template that refers to it. The pooled test takes the same
 * unit out of the pool repeatedly, sets a level, runs a frame and compares the ability stats with
 * values worked out from the template.
 */
#include "battle/world/character_levels_progress.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/world/battle_world_test_fixture.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin::battle_test {
namespace {

using engine::Vector3;
using LifetimeManagement::LifetimePool;

class CharacterLevelsProgressTest : public BattleWorldTest {
  protected:
    CharacterLevelsProgressTest() {
        UnitFramework::RegisterAbilityType<HealthAbility>();
        RegisterBattleAttackTypes();
        auto made = std::make_shared<CharacterLevelsProgress>();
        // The lists differ in length on purpose: level 2 is a real entry for health but already
        // past the end for attack and defence, so clamping is seen per list.
        made->healthProgress = {1.0f, 1.5f, 2.0f};
        made->attackProgress = {1.0f, 1.25f};
        made->defenseAddProgress = {0, 3};
        progress = made;
    }

    // A unit with start health 100, defence 5 and attack damage 8, each ability on a child object.
    engine::Template UnitTemplate() {
        // The builder captures the fixture and reads enemySide and progress when it runs, so the
        // template must not be instantiated after the fixture is gone.
        return engine::Template("soldier", [this](engine::GameObject& object) {
            auto* character = object.AddComponent<Character>();
            character->group = enemySide;
            character->levelsProgress = progress;
            auto* health =
                engine::GameObject::Create("health", &object.transform())->AddComponent<HealthAbility>();
            health->startHealth = 100;
            health->defense = 5;
            auto* attack =
                engine::GameObject::Create("attack", &object.transform())->AddComponent<MeleeAttackAbility>();
            attack->damage = 8;
        });
    }

    CharacterLevelsProgressPtr progress;
};

TEST_F(CharacterLevelsProgressTest, EachListIsIndexedByTheLevelClampedToIt) {
    struct Row {
        int level;
        float health;
        float attack;
        int defense;
    };
    // Level -1 clamps up to the first entry. Level 2 reads health entry 2 (2.0) but the last
    // attack and defence entries, index 1 (1.25 and 3), and level 7 gives the same result.
    for (Row row : {Row{-1, 1.0f, 1.0f, 0}, Row{0, 1.0f, 1.0f, 0}, Row{1, 1.5f, 1.25f, 3},
                    Row{2, 2.0f, 1.25f, 3}, Row{7, 2.0f, 1.25f, 3}}) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(progress->HealthMultiplier(row.level), row.health);
        EXPECT_EQ(progress->AttackMultiplier(row.level), row.attack);
        EXPECT_EQ(progress->DefenseAdd(row.level), row.defense);
    }
    CharacterLevelsProgress empty;
    EXPECT_EQ(empty.HealthMultiplier(3), 1.0f);
    EXPECT_EQ(empty.DefenseAdd(3), 0);
}

TEST_F(CharacterLevelsProgressTest, APooledUnitsLevelStatsStartFromItsTemplateEveryTime) {
    engine::Template soldier = UnitTemplate();
    Character* unit =
        LifetimePool::GetInstance<Character>(soldier, Vector3::zero, engine::Quaternion::identity);
    // The level is set before the frame runs, and the levelled stats are expected after it: health
    // 100 * 2.0 = 200, defence 5 + 3 = 8, damage 8 * 1.25 = 10.
    unit->SetLevel(2);
    player.Step(kFrame);
    auto* health = unit->GetAbility<HealthAbility>();
    auto* attack = unit->GetAbility<IAttackAbility>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(health->StartHealth(), 200.0f);
    EXPECT_EQ(health->Health(), 200.0f);
    EXPECT_EQ(health->Defense(), 8.0f);
    EXPECT_EQ(attack->Damage(), 10.0f);

    // Back to the pool and out again, at the same level and at another one.
    struct Row {
        int level;
        float startHealth;
        float defense;
        float damage;
    };
    // Level 2 comes first again to expose compounding: starting from the levelled stats would give
    // 400 health, 11 defence and 12.5 damage. The lower levels then show that stats also come back
    // down.
    for (Row row : {Row{2, 200.0f, 8.0f, 10.0f}, Row{1, 150.0f, 8.0f, 10.0f}, Row{0, 100.0f, 5.0f, 8.0f}}) {
        SCOPED_TRACE(row.level);
        LifetimePool::RestoreInstance(unit);
        Character* again =
            LifetimePool::GetInstance<Character>(soldier, Vector3::zero, engine::Quaternion::identity);
        // The health and attack pointers fetched earlier are only meaningful in this loop while
        // the pool hands back this very unit, hence the fatal assertion.
        ASSERT_EQ(again, unit);  // the same pooled copy
        again->SetLevel(row.level);
        player.Step(kFrame);
        EXPECT_EQ(health->StartHealth(), row.startHealth);
        EXPECT_EQ(health->Health(), row.startHealth);
        EXPECT_EQ(health->Defense(), row.defense);
        EXPECT_EQ(attack->Damage(), row.damage);
    }
}

}  // namespace
}  // namespace Tovarin::battle_test
