/*
 * Follows a sheep through its life: the swap on activation, the end by a hit or by time, a second
 * sheep on the same unit, and a stun running beside it. Damage acts at once, so its results are
 * checked without stepping a frame, while timed ends and destroyed objects need Step. Times are
 * counted in quarter-second frames from the moment the sheep is added.
 */
#include "battle/effects/sheep_effect_ability.h"

#include <gtest/gtest.h>

#include "battle/effects/effects_test_fixture.h"
#include "engine/core/log.h"

namespace Tovarin::effects_test {
namespace {

using SheepTest = EffectsTest;

Damage Hit(float amount) {
    Damage hit;
    hit.damage = amount;
    return hit;
}

TEST_F(SheepTest, ASheepHidesTheModelAndHoldsTheAttackUntilItsFirstHit) {
    struct Case {
        const char* name;
        float hit;
        float healthAfter;
    };
    for (Case c : {Case{"a light hit", 10, 90}, Case{"a lethal hit", 1000, 0}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the list is emptied to let each count its puffs from
        // zero.
        puffs.clear();
        engine::CapturingLogSink log;
        Character* unit = Spawn(SoldierTemplate(), engine::Vector3(2, 0, 3));
        auto* sheep = unit->AddAbility<SheepEffectAbility>(SheepTemplate());
        ASSERT_NE(sheep, nullptr);
        engine::Ref<engine::GameObject> sheepObject = &sheep->gameObject();
        engine::GameObject* model = sheep->model.get();
        EXPECT_FALSE(RendererOf(unit)->enabled());
        EXPECT_TRUE(model->activeInHierarchy());
        EXPECT_FALSE(AttackOf(unit)->IsActive());
        EXPECT_EQ(sheep->Health(), HealthOf(unit));
        ASSERT_EQ(puffs.size(), 1u);
        // One above the unit, which stands at (2, 0, 3).
        EXPECT_EQ(puffs[0]->transform().position(), engine::Vector3(2, 1, 3));

        Step(2);
        unit->SetPosition(engine::Vector3(4, 0, 5));  // where the unit stands when it turns back
        HealthOf(unit)->Damage(Hit(c.hit));
        // 100 - 10 leaves 90, while 100 - 1000 stops at 0 instead of going negative.
        EXPECT_EQ(HealthOf(unit)->Health(), c.healthAfter);
        EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), nullptr);
        EXPECT_TRUE(RendererOf(unit)->enabled());
        // The ended effect's object is still there to be read; it goes in the next frame.
        EXPECT_FALSE(model->activeSelf());
        EXPECT_EQ(sheep->Health(), nullptr);
        ASSERT_EQ(puffs.size(), 2u);
        EXPECT_EQ(puffs[1]->transform().position(), engine::Vector3(4, 1, 5));
        // Once dead, the death holds the attack off.
        EXPECT_EQ(AttackOf(unit)->IsActive(), c.healthAfter > 0);

        Step();
        EXPECT_FALSE(sheepObject);
        // The puffs stand five seconds of game time each: made at 0 and 0.5 s.
        Step(16);
        // 2 + 1 + 16 = 19 frames have passed since the sheep was added, 4.75 seconds, so neither
        // puff has reached its end.
        EXPECT_TRUE(puffs[0]);
        EXPECT_TRUE(puffs[1]);
        Step(2);
        // At 5.25 seconds the first puff is past its 5; the second, made at 0.5, stands until 5.5.
        EXPECT_FALSE(puffs[0]);
        EXPECT_TRUE(puffs[1]);
        Step(2);
        EXPECT_FALSE(puffs[1]);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
    }
}

TEST_F(SheepTest, ASheepWithoutHitsTurnsBackAfterFiveSeconds) {
    Character* unit = Spawn(SoldierTemplate());
    auto* sheep = unit->AddAbility<SheepEffectAbility>(SheepTemplate());
    Step(20);  // exactly five seconds
    // The end needs more than five seconds, so at exactly five the sheep is still there; the next
    // frame, at 5.25, ends it.
    EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), sheep);
    EXPECT_FALSE(RendererOf(unit)->enabled());
    Step();
    EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), nullptr);
    EXPECT_TRUE(RendererOf(unit)->enabled());
    EXPECT_TRUE(AttackOf(unit)->IsActive());
    EXPECT_EQ(puffs.size(), 2u);
}

TEST_F(SheepTest, ASecondSheepChangesNothingAndTheUnitCanBeASheepAgainLater) {
    Character* unit = Spawn(SoldierTemplate());
    auto* sheep = unit->AddAbility<SheepEffectAbility>(SheepTemplate());
    float start = sheep->StartTime();
    Step(8);
    // The unit hands back the sheep it already has, and the 10 seconds of the new template are not
    // taken over.
    EXPECT_EQ(unit->AddAbility<SheepEffectAbility>(SheepTemplate(10)), sheep);
    EXPECT_EQ(sheep->StartTime(), start);
    EXPECT_EQ(puffs.size(), 1u);
    // 8 + 13 = 21 frames are 5.25 seconds from the first start. A sheep restarted at 2 seconds, or
    // one lasting 10, would still be standing here.
    Step(13);
    EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), nullptr);

    auto* again = unit->AddAbility<SheepEffectAbility>(SheepTemplate());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(RendererOf(unit)->enabled());
    EXPECT_FALSE(AttackOf(unit)->IsActive());
    // The new sheep has its own subscription to the unit's hits, so a hit of 1 is enough to end
    // it.
    HealthOf(unit)->Damage(Hit(1));
    EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), nullptr);
    EXPECT_TRUE(RendererOf(unit)->enabled());
}

TEST_F(SheepTest, ASheepAndAStunEachReleaseOnlyTheirOwnHold) {
    Character* unit = Spawn(SoldierTemplate());
    unit->AddAbility<SheepEffectAbility>(SheepTemplate());
    unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    // Both effects are deactivators of the same attack, so it stays off until the second one lets
    // go.
    HealthOf(unit)->Damage(Hit(1));  // the sheep ends; the stun holds on
    EXPECT_EQ(unit->GetAbility<SheepEffectAbility>(), nullptr);
    EXPECT_FALSE(AttackOf(unit)->IsActive());
    // Five frames are 1.25 seconds, past the stun's 1 second.
    Step(5);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_TRUE(AttackOf(unit)->IsActive());
}

}  // namespace
}  // namespace Tovarin::effects_test
