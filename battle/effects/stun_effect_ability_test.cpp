/*
 * Runs stuns on spawned units, one fixed frame at a time, and checks what is held, what is tinted
 * and when it is let go. Durations are expressed as numbers of steps: a frame is 0.25 s of game
 * time at normal speed, so a one-second stun outlives four steps and is gone after the fifth. The
 * cases cover repeated stuns, two stuns of different types, a missing or late animator, changed
 * time scale and the death of the unit.
 */
#include "battle/effects/stun_effect_ability.h"

#include <gtest/gtest.h>

#include "battle/effects/effects_test_fixture.h"
#include "engine/core/log.h"

namespace Tovarin::effects_test {
namespace {

using StunTest = EffectsTest;

TEST_F(StunTest, AOneSecondStunFreezesTheUnitAndLetsGoAfterASecond) {
    engine::CapturingLogSink log;
    Character* unit = Spawn(SoldierTemplate());
    StandInAttack* attack = AttackOf(unit);
    AnimatorAbility* animator = AnimatorOf(unit);
    ASSERT_TRUE(AgentOf(unit)->enabled());
    ASSERT_TRUE(attack->IsActive());
    size_t children = unit->transform().childCount();

    auto* stun = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    ASSERT_NE(stun, nullptr);
    // Kept as Refs because they are tested again after the objects are gone, when a plain pointer
    // would dangle.
    engine::Ref<engine::GameObject> stunObject = &stun->gameObject();
    engine::Ref<engine::GameObject> tintObject = &stun->ColorEffect()->gameObject();
    EXPECT_FALSE(AgentOf(unit)->enabled());
    EXPECT_FALSE(attack->IsActive());
    EXPECT_FALSE(animator->IsActive());
    EXPECT_TRUE(stun->DisabledAnimator());
    EXPECT_EQ(Tint(unit), Vec(red));

    // Both animation start times follow the clock, so the pose the shader computes stays put.
    engine::Vector4 times = ShaderVector(unit, "_DT");
    // The shader's pose follows from the clock minus the start time. If both grow by one frame,
    // this difference stays the same.
    float pose = Now() - times.y;
    // The fourth frame brings game time exactly to the end of the second, and the expiry test
    // needs it to be past that, so the stun is still there in this whole loop.
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        engine::Vector4 now = ShaderVector(unit, "_DT");
        EXPECT_EQ(now.x, times.x + frame * kFrame);
        EXPECT_EQ(now.y, times.y + frame * kFrame);
        EXPECT_EQ(now.z, times.z);
        EXPECT_EQ(now.w, times.w);
        EXPECT_EQ(Now() - now.y, pose);
        EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), stun) << "frame " << frame;
    }

    Step();  // game time is now past the second
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_EQ(unit->GetAbility<ColorEffectAbility>(), nullptr);
    EXPECT_TRUE(AgentOf(unit)->enabled());
    EXPECT_TRUE(attack->IsActive());
    EXPECT_TRUE(animator->IsActive());
    EXPECT_EQ(Tint(unit), noTint);
    // The animator shows its animation afresh from now on.
    EXPECT_EQ(ShaderVector(unit, "_DT").y, Now());

    // Neither the stun's copy nor the tint's object stays behind under the unit.
    Step();
    // Looked at one step after the stun ended, which gives the destroyed objects time to go.
    EXPECT_FALSE(stunObject);
    EXPECT_FALSE(tintObject);
    EXPECT_EQ(unit->transform().childCount(), children);
    // The sink was set up before the unit was spawned, so these counts cover the whole run.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

// The repeat comes after two steps, at 0.5 s. A restarted stun would end on the seventh step; the
// checks below find the end on the fifth, counted from the first stun.
TEST_F(StunTest, StunningAStunnedUnitAgainDoesNotLengthenTheStun) {
    Character* unit = Spawn(SoldierTemplate());
    auto* first = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    float start = first->StartTime();
    Step(2);

    // A longer stun of another template, and the same template again: the running stun answers both.
    EXPECT_EQ(unit->AddAbility<StunEffectAbility>(StunTemplate(3, blue, "LongStun")), first);
    EXPECT_EQ(unit->AddAbility<StunEffectAbility>(StunTemplate(1, red)), first);
    EXPECT_EQ(first->StartTime(), start);
    EXPECT_EQ(first->stunTime, 1);
    EXPECT_EQ(unit->GetAbilities<StunEffectAbility>().size(), 1u);
    // The blue of the refused template must not have reached the running tint.
    EXPECT_EQ(Tint(unit), Vec(red));

    Step(2);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), first);
    Step();  // past one second after the first stun
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_TRUE(AttackOf(unit)->IsActive());
}

TEST_F(StunTest, AStunWithoutAnAnimatorStillEndsAndTakesTheAnimatorThatArrives) {
    struct Case {
        const char* name;
        bool modelArrives;
    };
    for (Case c : {Case{"no animator ever", false}, Case{"animator arrives during the stun", true}}) {
        SCOPED_TRACE(c.name);
        // Spawned without an animator, so DisableAnimator finds nothing at activation and
        // PassiveAct has to keep looking.
        Character* unit = Spawn(SoldierTemplate(false));
        auto* stun = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
        EXPECT_FALSE(stun->DisabledAnimator());
        EXPECT_FALSE(AgentOf(unit)->enabled());
        EXPECT_FALSE(AttackOf(unit)->IsActive());

        AnimatorAbility* late = nullptr;
        Step();
        if (c.modelArrives) {
            late = unit->AddAbility<AnimatorAbility>(ModelTemplate());
            ASSERT_TRUE(late->IsActive());
            Step();  // the stun looks again and holds it
            EXPECT_TRUE(stun->DisabledAnimator());
            EXPECT_FALSE(late->IsActive());
        }

        // Both cases stand at four steps after this: 1 + 3 without a model, 1 + 1 + 2 with one.
        // The late animator therefore does not move the end of the stun.
        Step(c.modelArrives ? 2 : 3);
        EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), stun);
        Step();  // past the second
        EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
        EXPECT_TRUE(AgentOf(unit)->enabled());
        EXPECT_TRUE(AttackOf(unit)->IsActive());
        if (late) {
            EXPECT_TRUE(late->IsActive());
        }
    }
}

// A held animator still accepts requests: the death animation waits at the back of its list while
// idle stays current, and takes over once the stun has removed its deactivator.
TEST_F(StunTest, AnimationsRequestedDuringAStunAreShownWhenItEnds) {
    Character* unit = Spawn(SoldierTemplate());
    AnimatorAbility* animator = AnimatorOf(unit);
    unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    Step();

    animator->SetAnimation(HealthOf(unit), deathType.get(), 10);
    EXPECT_EQ(animator->AnimationDatas().back()->animation, death);
    EXPECT_EQ(animator->CurrentAnimation()->animation, idle);

    Step(4);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_EQ(animator->CurrentAnimation()->animation, death);
}

TEST_F(StunTest, TheStunCountsGameTimeSoPauseHoldsIt) {
    Character* unit = Spawn(SoldierTemplate());
    auto* stun = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    engine::Vector4 times = ShaderVector(unit, "_DT");

    engine::Time::setTimeScale(0);
    // At scale 0 the frame time is 0, so neither the expiry nor the shift of "_DT" moves, however
    // many frames pass.
    Step(12);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), stun);
    EXPECT_EQ(ShaderVector(unit, "_DT"), times);

    engine::Time::setTimeScale(2);
    // Each step is now worth 0.5 s. Two of them reach exactly 1 s, which is not yet past the end.
    Step(2);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), stun);
    Step();  // 1.5 s of game time
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    // The scale is global, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
}

// The ordinary stun ends on step 5. The Medusa stun starts after step 2 and so ends on step 7,
// which leaves two steps in which it runs alone.
TEST_F(StunTest, AMedusaStunRunsBesideAnOrdinaryStunAndTheFirstToEndClearsTheTint) {
    Character* unit = Spawn(SoldierTemplate());
    auto* stun = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    Step(2);
    auto* medusa =
        unit->AddAbility<MedusaStunEffectAbility>(StunTemplate<MedusaStunEffectAbility>(1, blue, "Medusa"));
    ASSERT_NE(medusa, nullptr);
    EXPECT_NE(static_cast<StunEffectAbility*>(medusa), stun);
    // The unit already has a tint, so the second stun gets the running one back and its blue is
    // not applied.
    EXPECT_EQ(medusa->ColorEffect(), stun->ColorEffect());
    EXPECT_EQ(Tint(unit), Vec(red));

    Step(3);  // the ordinary stun ends
    EXPECT_EQ(unit->GetAbility<MedusaStunEffectAbility>(), medusa);
    // Asking for the base type finds the Medusa stun too, so the one left here is that stun.
    EXPECT_EQ(unit->GetAbilities<StunEffectAbility>().size(), 1u);
    EXPECT_EQ(Tint(unit), noTint);
    EXPECT_TRUE(AgentOf(unit)->enabled());
    // The attack and the animator are held per stun, so the Medusa stun's own holds outlast the
    // release by the ordinary one.
    EXPECT_FALSE(AttackOf(unit)->IsActive());
    EXPECT_FALSE(AnimatorOf(unit)->IsActive());

    Step(2);  // and the Medusa stun
    EXPECT_EQ(unit->GetAbilities<StunEffectAbility>().size(), 0u);
    EXPECT_TRUE(AttackOf(unit)->IsActive());
    EXPECT_TRUE(AnimatorOf(unit)->IsActive());
    EXPECT_EQ(Tint(unit), noTint);
}

TEST_F(StunTest, AStunThatEndsAfterItsUnitDiedLeavesTheDeadUnitsAttackHeld) {
    // The death sequence times the return to the pool by the animation shown, which a stun keeps: both are
    // long, so the unit is still in the world when the stun ends.
    idle->slice.duration = 3;
    death->slice.duration = 3;
    Character* unit = Spawn(SoldierTemplate());
    unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    Damage lethal;
    lethal.damage = 1000;
    HealthOf(unit)->Damage(lethal);
    ASSERT_FALSE(HealthOf(unit)->IsAlive());

    Step(5);  // the stun ends before the death animation does
    // Makes sure the unit has not gone back to the pool, or the checks below would say nothing
    // about a dead unit in the world.
    ASSERT_TRUE(unit->IsLifetimeInitialized());
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_FALSE(AttackOf(unit)->IsActive());
    EXPECT_EQ(AnimatorOf(unit)->CurrentAnimation()->animation, death);
}

}  // namespace
}  // namespace Tovarin::effects_test
