/*
 * Checks which effect a killed unit leaves, where and for how long, and that its model is visible
 * again in its next life. The tests kill units with one large hit and count effect objects by
 * clone name in the scene. World steps last 0.25 s, and the timing of the checks rests on that.
 */
#include "battle/combat/death_with_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/health_test_fixture.h"
#include "engine/core/scene.h"

namespace Tovarin::combat_test {
namespace {

// Copies of a template made so far, by their clone name.
std::vector<engine::GameObject*> CopiesOf(const std::string& name) {
    std::vector<engine::GameObject*> found;
    // Only root objects are searched, which is enough because the effects are instantiated without
    // a parent.
    for (engine::GameObject* root : engine::SceneManager::Current().GetActiveScene().GetRootGameObjects())
        if (root->name() == name + "(Clone)") found.push_back(root);
    return found;
}

class DeathWithEffectTest : public ::testing::Test {
  protected:
    // Builds a new soldier template on each call, so units from two calls do not share a template.
    Character* SpawnWith(std::vector<DeathWithEffect::EffectSetup> setups, const CharactersGroupPtr& side,
                         engine::Vector3 position = {2, 0, 3}) {
        SoldierSetup setup;
        setup.deathWithEffect = true;
        setup.effectSetups = std::move(setups);
        return w.Spawn(w.SoldierTemplate(setup), side, position);
    }
    static void Kill(Character* unit) {
        Damage hit;
        // Must exceed the soldier's health plus defence, or the unit survives and no effect
        // appears.
        hit.damage = 1000;
        CombatWorld::HealthOf(unit)->Damage(hit);
    }

    CombatWorld w;
    engine::Template blastA{"BlastA", [](engine::GameObject&) {}};
    engine::Template blastB{"BlastB", [](engine::GameObject&) {}};
};

TEST_F(DeathWithEffectTest, TheFirstSetupForTheUnitsSideOrForAnySideIsShown) {
    struct Case {
        const char* name;
        std::vector<DeathWithEffect::EffectSetup> setups;
        bool enemy;
        std::vector<size_t> copies;  // of A, of B
    };
    const std::vector<Case> cases = {
        {"enemy setup first, enemy unit", {{w.enemySide, blastA}, {nullptr, blastB}}, true, {1, 0}},
        {"enemy setup first, player unit", {{w.enemySide, blastA}, {nullptr, blastB}}, false, {0, 1}},
        {"any-side setup first, enemy unit", {{nullptr, blastB}, {w.enemySide, blastA}}, true, {0, 1}},
        {"no setup for the side", {{w.enemySide, blastA}}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Effects live ten seconds and a case steps only one, so blasts from earlier cases are
        // still in the scene. Comparing with the count before the kill isolates this case.
        size_t a = CopiesOf("BlastA").size();
        size_t b = CopiesOf("BlastB").size();
        Character* unit = SpawnWith(c.setups, c.enemy ? w.enemySide : w.playerSide);
        // A model that is already hidden becomes null and fails the assertion below; otherwise the
        // later check for a hidden model would prove nothing.
        engine::GameObject* model = unit->GetAbility<AnimatorAbility>()->gameObject().activeSelf()
                                        ? &unit->GetAbility<AnimatorAbility>()->gameObject()
                                        : nullptr;
        ASSERT_NE(model, nullptr);

        Kill(unit);

        EXPECT_EQ(CopiesOf("BlastA").size() - a, c.copies[0]);
        EXPECT_EQ(CopiesOf("BlastB").size() - b, c.copies[1]);
        EXPECT_FALSE(model->activeSelf());  // the model is hidden in every case
        w.Step(4);                          // back to the pool
    }
}

TEST_F(DeathWithEffectTest, TheEffectStandsWhereTheUnitDiedAndGoesAfterTenSeconds) {
    Character* unit = SpawnWith({{nullptr, blastA}}, w.enemySide, {2, 0, 3});
    // Turns the unit so that the identity rotation expected of the effect cannot simply be the
    // unit's own.
    unit->transform().set_rotation(engine::Quaternion::Euler(0, 90, 0));

    Kill(unit);

    std::vector<engine::GameObject*> copies = CopiesOf("BlastA");
    ASSERT_EQ(copies.size(), 1u);
    // A reference turns false once its object is destroyed, whereas the raw pointer would dangle.
    engine::Ref<engine::GameObject> effect = copies[0];
    EXPECT_EQ(effect->transform().position(), engine::Vector3(2, 0, 3));
    EXPECT_EQ(effect->transform().rotation(), engine::Quaternion::identity);
    // The checks at 9.5 s and 10.5 s bracket the lifetime of ten seconds.
    w.Step(38);  // 9.5 s
    EXPECT_TRUE(effect);
    w.Step(4);  // 10.5 s
    EXPECT_FALSE(effect);
}

TEST_F(DeathWithEffectTest, TheModelIsShownAgainForTheUnitsNextLifeAndOneDeathMakesOneEffect) {
    // One template serves every spawn in this test, because the same unit has to come back out of
    // the pool.
    engine::Template soldier = [&] {
        SoldierSetup setup;
        setup.deathWithEffect = true;
        setup.effectSetups = {{nullptr, blastA}};
        return w.SoldierTemplate(setup, "Exploder");
    }();
    Character* unit = w.Spawn(soldier, w.enemySide, {0, 0, 0});
    AnimatorAbility* animator = unit->GetAbility<AnimatorAbility>();
    Kill(unit);
    ASSERT_FALSE(animator->gameObject().activeSelf());
    // Hidden, the animator shows nothing new: the idle animation (0.5 s) times the return.
    w.Step(3);
    ASSERT_FALSE(unit->IsLifetimeInitialized());
    // Disposal shows the model, so it is already active while the unit waits in the pool.
    EXPECT_TRUE(animator->gameObject().activeSelf());

    // Hand out copies until the same one comes back from the pool.
    Character* again = nullptr;
    // The pool may hand out other copies first; the limit of 20 ends the search if the unit never
    // returns.
    for (int i = 0; i < 20 && again != unit; ++i) again = w.Spawn(soldier, w.enemySide, {1, 0, 0});
    ASSERT_EQ(again, unit);
    EXPECT_TRUE(animator->IsActive());
    size_t before = CopiesOf("BlastA").size();
    Kill(again);
    // Exactly one more effect shows that the kill handler was not left subscribed from the first
    // life, which would have made two.
    EXPECT_EQ(CopiesOf("BlastA").size(), before + 1);
}

}  // namespace
}  // namespace Tovarin::combat_test
