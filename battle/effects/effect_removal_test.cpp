/*
 * Checks how effects leave their unit in three situations: the unit going back to its pool, the
 * unit being destroyed, and the effect running out by itself. The first two load a unit with
 * several effects and watch that its disposal reaches the abilities behind them; the third
 * compares a pooled effect copy with a plain one. Weak references tell whether an object still
 * exists, and the captured log must show no errors when a unit goes down.
 */
#include "battle/effects/effect_removal.h"

#include <gtest/gtest.h>

#include "battle/effects/effects_test_fixture.h"
#include "engine/core/log.h"

namespace Tovarin::effects_test {
namespace {

// Counts its disposals; added last, so a walk that lost its place would miss it.
class LastAbility : public UnitFramework::Ability<Character> {
  public:
    int disposals = 0;

  protected:
    void Dispose() override {
        Ability::Dispose();
        ++disposals;
    }
};

class EffectRemovalTest : public EffectsTest {
  protected:
    EffectRemovalTest() { UnitFramework::RegisterAbilityType<LastAbility>(); }

    // A unit with a stun (and its tint), a sheep and a counting ability after them.
    Character* AffectedUnit(const engine::Template& soldier) {
        Character* unit = Spawn(soldier);
        unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
        unit->AddAbility<SheepEffectAbility>(SheepTemplate());
        last = unit->AddAbility<LastAbility>();
        // Health, animator and attack from the template, then the stun, its tint, the sheep and
        // the counting ability: 3 + 2 + 1 + 1 = 7.
        EXPECT_EQ(unit->Abilities().size(), 7u);
        return unit;
    }

    LastAbility* last = nullptr;
};

TEST_F(EffectRemovalTest, EffectsRemovingThemselvesDuringTheirUnitsDisposalLeaveTheWalkWhole) {
    engine::CapturingLogSink log;
    engine::Template soldier = SoldierTemplate();
    Character* unit = AffectedUnit(soldier);
    StandInAttack* attack = AttackOf(unit);
    auto* stun = unit->GetAbility<StunEffectAbility>();
    auto* sheep = unit->GetAbility<SheepEffectAbility>();
    // The tint stands on an object of its own; this reference turns null once that object is
    // destroyed.
    engine::Ref<engine::GameObject> tintObject = &stun->ColorEffect()->gameObject();

    // Returning the unit to its pool disposes its abilities while the effects are still running,
    // so they end in the middle of that walk.
    ASSERT_TRUE(LifetimeManagement::LifetimePool::RestoreInstance(&unit->gameObject()));
    EXPECT_EQ(attack->disposals, 1);
    EXPECT_EQ(last->disposals, 1);
    EXPECT_FALSE(stun->IsLifetimeInitialized());
    EXPECT_FALSE(sheep->IsLifetimeInitialized());
    EXPECT_EQ(unit->GetAbilities<StunEffectAbility>().size(), 0u);
    EXPECT_EQ(unit->GetAbilities<SheepEffectAbility>().size(), 0u);
    EXPECT_EQ(unit->GetAbilities<ColorEffectAbility>().size(), 0u);
    // The counting ability was added at run time like the effects, so it leaves with them: 7 - 4 =
    // 3.
    EXPECT_EQ(unit->Abilities().size(), 3u);  // health, animator, attack
    EXPECT_TRUE(AgentOf(unit)->enabled());
    EXPECT_TRUE(RendererOf(unit)->enabled());
    EXPECT_EQ(Tint(unit), noTint);

    // Handed out again (last in, first out), the unit starts whole and free.
    Character* again = Spawn(soldier);
    // The checks below rely on getting the very same unit back. Spawn has also stepped a frame, by
    // which time the tint's object must be gone.
    ASSERT_EQ(again, unit);
    EXPECT_FALSE(tintObject);
    EXPECT_EQ(again->Abilities().size(), 3u);
    EXPECT_TRUE(AttackOf(again)->IsActive());
    EXPECT_TRUE(AnimatorOf(again)->IsActive());
    // Still the one disposal from the return to the pool; being handed out again must not add
    // another.
    EXPECT_EQ(attack->disposals, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(EffectRemovalTest, DestroyingAnAffectedUnitTakesItsEffectsDownCleanly) {
    engine::CapturingLogSink log;
    Character* unit = AffectedUnit(SoldierTemplate());
    engine::Ref<engine::GameObject> object = &unit->gameObject();
    engine::Destroy(&unit->gameObject());
    // The destruction is carried out during this frame.
    Step();
    EXPECT_FALSE(object);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(EffectRemovalTest, AnEndedEffectsCopyIsDestroyedButAPooledOneGoesBackToItsPool) {
    Character* unit = Spawn(SoldierTemplate());
    engine::Template stunTemplate = StunTemplate(1, red);
    LifetimeManagement::LifetimePool::AddPool(stunTemplate, 1);
    auto* pooled = unit->AddAbilityFromPool<StunEffectAbility>(stunTemplate);
    ASSERT_NE(pooled, nullptr);
    engine::Ref<engine::GameObject> pooledObject = &pooled->gameObject();
    // Six frames are 1.5 seconds, past the stun's 1 second.
    Step(6);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    ASSERT_TRUE(pooledObject);
    EXPECT_FALSE(pooledObject->activeSelf());
    // Equal counts mean that no copy is still out: the ended stun is waiting in its pool again.
    EXPECT_EQ(LifetimeManagement::LifetimePool::WaitingCount(stunTemplate),
              LifetimeManagement::LifetimePool::CopyCount(stunTemplate));

    // The same kind of stun, but from a template without a pool, so its object has nowhere to go
    // back to and must be destroyed.
    auto* copy = unit->AddAbility<StunEffectAbility>(StunTemplate(1, red));
    engine::Ref<engine::GameObject> copyObject = &copy->gameObject();
    Step(6);
    EXPECT_EQ(unit->GetAbility<StunEffectAbility>(), nullptr);
    EXPECT_FALSE(copyObject);
}

}  // namespace
}  // namespace Tovarin::effects_test
