/*
 * Checks how hits and heals turn into health changes, events, sounds and a return to the pool.
 * Tests spawn pooled soldiers in a CombatWorld, attach a HealthEvents recorder, call Damage or
 * Heal and compare the recorded trace. Health and events change inside the call, so they can be
 * checked straight after it, while sounds and the return to the pool are delayed and need the
 * world stepped by quarter-second frames first. Hits that only prepare a case are kept out of the
 * trace, by attaching the recorder after them or by clearing it.
 */
#include "battle/combat/health_ability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/combat/health_test_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin::combat_test {
namespace {

using Strings = std::vector<std::string>;

// Only the amount goes through the function; the source and position of the hit pass through
// unchanged, so events still carry them.
struct DamageBy : IDamageModifier {
    explicit DamageBy(std::function<float(float)> f) : change(std::move(f)) {}
    Damage ModifyDamage(Damage hit) override {
        hit.damage = change(hit.damage);
        return hit;
    }
    std::function<float(float)> change;
};

struct DefenseBy : IDefenseModifier {
    explicit DefenseBy(std::function<float(float)> f) : change(std::move(f)) {}
    float ModifyDefense(float defense) override { return change(defense); }
    std::function<float(float)> change;
};

// A set with a single clip leaves no choice of what to play, so a test can count plays by the
// clip's name.
AudioClipsGroupPtr SoundSet(const std::string& clip) {
    auto group = std::make_shared<AudioClipsGroup>();
    group->name = clip;
    group->clips = {engine::AudioClip::Create(clip, 0.5f)};
    return group;
}

// Counts all plays recorded so far, not those of one unit; a test that loops over several units
// has to compare with a count taken before the hit.
size_t Plays(const std::string& clip) {
    return engine::AudioOutput::Of(engine::AudioEventKind::Play, clip).size();
}

Damage Hit(float amount) {
    Damage hit;
    hit.damage = amount;
    return hit;
}

Heal HealOf(float amount) {
    Heal heal;
    heal.heal = amount;
    return heal;
}

class HealthAbilityTest : public ::testing::Test {
  protected:
    // The member w is built before this body runs, so the player already exists when these objects
    // are created. The root stays inactive while its parts are put together, so the manager does
    // not become active before its sfxSource is set.
    HealthAbilityTest() {
        engine::GameObject* root = engine::GameObject::Create("Audio");
        root->SetActive(false);
        auto* audio = root->AddComponent<AudioManager>();
        auto* sfx = engine::GameObject::Create("SFX", root)->AddComponent<engine::AudioSource>();
        sfx->set_playOnAwake(false);
        audio->sfxSource = sfx;
        root->SetActive(true);
    }

    // A soldier of the enemy side with the sounds set, and its health ability.
    HealthAbility* SpawnHealth(const SoldierSetup& setup = {.defense = 5}) {
        // The default setup here has a defence of 5, unlike SoldierSetup's own default of 0, so a
        // plain Hit(35) takes 30. Spawn steps one frame, which means the ability is initialized
        // before the clips are set on this one copy.
        Character* character = w.Spawn(w.SoldierTemplate(setup), w.enemySide, {0, 0, 0});
        HealthAbility* health = CombatWorld::HealthOf(character);
        health->hitClip = SoundSet("hit");
        health->deathClip = SoundSet("death");
        return health;
    }

    CombatWorld w;
};

TEST_F(HealthAbilityTest, AHitLosesTheDefenceAndAnAbsorbedHitStillRaisesItsEventsAndSound) {
    struct Case {
        float hit;
        float health;
    };
    // With a defence of 5, a hit of 20 takes 15 and leaves 85. Hits of 3 and 5 take nothing: the
    // loss stops at 0 instead of turning into a heal.
    for (const Case& c : {Case{20, 85}, Case{3, 100}, Case{5, 100}}) {
        SCOPED_TRACE(c.hit);
        HealthAbility* health = SpawnHealth();
        ASSERT_EQ(health->Health(), 100);
        ASSERT_EQ(health->Defense(), 5);
        HealthEvents events(health);
        size_t hitsBefore = Plays("hit");

        health->Damage(Hit(c.hit));
        w.Step(2);  // the sound starts 0.125 s later

        EXPECT_EQ(health->Health(), c.health);
        EXPECT_TRUE(health->IsAlive());
        // The casts to int match the recorder's text, which drops trailing zeros: 85 is written as
        // "85", not "85.000000".
        EXPECT_EQ(events.trace, (Strings{"Damaged " + std::to_string(static_cast<int>(c.hit)),
                                         "Changed " + std::to_string(static_cast<int>(c.health))}));
        EXPECT_EQ(Plays("hit"), hitsBefore + 1);
        EXPECT_EQ(Plays("death"), 0u);
    }
}

TEST_F(HealthAbilityTest, ModifiersApplyInListOrderAndTheEventsCarryTheHitBeforeDefence) {
    DamageBy twice([](float d) { return d * 2; });
    DamageBy lessTen([](float d) { return d - 10; });
    DefenseBy none([](float) { return 0.0f; });
    DefenseBy plusHundred([](float d) { return d + 100; });
    struct Case {
        const char* name;
        std::vector<IDamageModifier*> damage;
        std::vector<IDefenseModifier*> defense;
        float hit;
        float carried;
        float health;
    };
    // Start health is 100 and defence 5. Twice then less ten gives 20 * 2 - 10 = 30, less 5 is 25,
    // so 75 is left; the other order gives (20 - 10) * 2 = 20 and leaves 85. In the last case the
    // defence becomes 0 and then 100, so 110 takes 10; the reverse order would end at 0 defence
    // and a lethal hit.
    const std::vector<Case> cases = {
        {"twice, then less ten", {&twice, &lessTen}, {}, 20, 30, 75},
        {"less ten, then twice", {&lessTen, &twice}, {}, 20, 20, 85},
        {"no defence lets the whole hit through", {}, {&none}, 20, 20, 80},
        {"a hundred more defence absorbs up to 105", {}, {&plusHundred}, 105, 105, 100},
        {"a hundred more defence, a hit of 110", {}, {&plusHundred}, 110, 110, 95},
        {"defence modifiers in order: none, then plus a hundred", {}, {&none, &plusHundred}, 110, 110, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HealthAbility* health = SpawnHealth();
        for (IDamageModifier* m : c.damage) health->AddDamageModifier(m);
        for (IDefenseModifier* m : c.defense) health->AddDefenseModifier(m);
        HealthEvents events(health);

        health->Damage(Hit(c.hit));

        EXPECT_EQ(health->Health(), c.health);
        // An assert rather than an expect, because the next line indexes the first hit.
        ASSERT_EQ(events.hits.size(), 1u);
        EXPECT_EQ(events.hits[0].damage, c.carried);
    }
}

TEST_F(HealthAbilityTest, ALethalHitKillsBeforeItDamagesAndTheUnitLeavesAfterItsDeathAnimation) {
    HealthAbility* health = SpawnHealth();
    Character* unit = health->Unit();
    Character* killer = w.Spawn(w.SoldierTemplate({}), w.playerSide, {3, 0, 0});
    // Leaves the hit as it is; it is listed only so that the reset at the end has an entry to
    // clear.
    DamageBy same([](float d) { return d; });
    health->AddDamageModifier(&same);
    HealthEvents events(health);

    Damage hit;
    hit.damage = 150;
    hit.source = killer;
    hit.sourcePosition = {3, 0, 0};
    health->Damage(hit);

    // The hit loses 5 to defence and 145 is still more than 100, so health stops at 0, while the
    // events carry the full 150.
    EXPECT_EQ(events.trace, (Strings{"Killed 150", "Damaged 150", "Changed 0"}));
    EXPECT_EQ(events.hits[0].source.get(), killer);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_FALSE(health->IsAlive());
    // No frame has been stepped yet: the agent and the attack must be off by the time Damage
    // returns, or a dead unit could walk or strike for another frame.
    EXPECT_FALSE(unit->GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(unit->GetAbility<StandInAttack>()->IsActive());
    const AnimatorAbility::AnimationData* shown = unit->GetAbility<AnimatorAbility>()->CurrentAnimation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->animation, w.death);
    EXPECT_EQ(shown->priority, 10);

    // Death animation 1 s, then 0.125 s: still in the world after four quarter-second frames.
    w.Step(4);
    EXPECT_TRUE(w.InSlot(unit));
    EXPECT_TRUE(unit->IsLifetimeInitialized());
    // The fifth frame ends at 1.25 s, the first one past 1.125 s.
    w.Step();
    EXPECT_FALSE(w.InSlot(unit));
    EXPECT_FALSE(unit->IsLifetimeInitialized());
    EXPECT_FALSE(unit->gameObject().activeSelf());
    // The return to the pool reset the ability for the unit's next life.
    EXPECT_EQ(health->Health(), 100);
    // The pool keeps the object for reuse, so the ability can still be read after its unit has
    // left the world.
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(health->DamageModifiers.empty());
    // The lethal hit plays the death clip in place of the hit clip, not both.
    EXPECT_EQ(Plays("death"), 1u);
    EXPECT_EQ(Plays("hit"), 0u);
}

TEST_F(HealthAbilityTest, ADeadUnitIgnoresHitsAndHealsSoItDiesOnlyOnce) {
    HealthAbility* health = SpawnHealth();
    HealthEvents events(health);
    health->Damage(Hit(120));
    ASSERT_FALSE(health->IsAlive());
    // Drops the three events of the death, so whatever is recorded from here on comes from the
    // calls below.
    events.trace.clear();

    health->Heal(HealOf(50));
    health->Damage(Hit(60));

    EXPECT_TRUE(events.trace.empty());
    EXPECT_EQ(health->Health(), 0);
    EXPECT_FALSE(health->IsAlive());
    // Six frames are 1.5 s, enough for the death animation and the pool delay.
    w.Step(6);
    EXPECT_FALSE(health->Unit()->IsLifetimeInitialized());
}

TEST_F(HealthAbilityTest, AnInactiveAbilityIgnoresHitsButTakesHeals) {
    HealthAbility* health = SpawnHealth();
    health->Damage(Hit(35));
    ASSERT_EQ(health->Health(), 70);
    engine::GameObject* stun = engine::GameObject::Create("Stun");
    // The ability goes inactive at once, with no frame needed in between.
    health->AddDeactivator(stun);
    HealthEvents events(health);

    health->Damage(Hit(50));
    health->Heal(HealOf(10));

    // The hit of 35 left 70 and the heal adds 10. Had the hit of 50 counted, it would have taken
    // 45 and the result would be 35.
    EXPECT_EQ(health->Health(), 80);
    EXPECT_EQ(events.trace, (Strings{"Healed 10", "Changed 80"}));
}

TEST_F(HealthAbilityTest, NegativeOrNotANumberAmountsAreLoggedAndChangeNothing) {
    // Each ordered comparison with NaN is false, so a bare "below 0" test would let it through and
    // health would become NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Turns a valid hit of 15 into -5, which shows that the check has to come after the damage
    // modifiers.
    DamageBy turnsNegative([](float d) { return d - 20; });
    struct Case {
        const char* name;
        std::function<void(HealthAbility*)> act;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"negative damage", [](HealthAbility* h) { h->Damage(Hit(-1)); }, "Damage cannot be negative"},
        {"damage made negative by a modifier",
         [&](HealthAbility* h) {
             h->AddDamageModifier(&turnsNegative);
             h->Damage(Hit(15));
         },
         "Damage cannot be negative"},
        {"damage not a number", [&](HealthAbility* h) { h->Damage(Hit(nan)); }, "Damage cannot be negative"},
        {"negative heal", [](HealthAbility* h) { h->Heal(HealOf(-5)); }, "Heal cannot be negative"},
        {"heal not a number", [&](HealthAbility* h) { h->Heal(HealOf(nan)); }, "Heal cannot be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HealthAbility* health = SpawnHealth();
        // Brings health to 70 first. At full health a heal let through by mistake would be hidden
        // by the limit at start health.
        health->Damage(Hit(35));
        HealthEvents events(health);
        engine::CapturingLogSink sink;

        c.act(health);

        EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (Strings{c.logged}));
        EXPECT_EQ(health->Health(), 70);
        EXPECT_TRUE(events.trace.empty());
    }
}

// From 90 a heal of 30 would reach 120 and is cut to 100. The Healed event still carries the 30
// asked for, not the 10 gained.
TEST_F(HealthAbilityTest, HealsStopAtStartHealth) {
    HealthAbility* health = SpawnHealth({.defense = 0});
    health->Damage(Hit(10));
    HealthEvents events(health);

    health->Heal(HealOf(30));

    EXPECT_EQ(health->Health(), 100);
    EXPECT_EQ(events.trace, (Strings{"Healed 30", "Changed 100"}));
}

// Health 50 of 100 is half, so a start health of 200 gives 50 / 100 * 200 = 100. These values are
// exact in binary, so plain equality works.
TEST_F(HealthAbilityTest, ChangingStartHealthKeepsTheHealthRatio) {
    HealthAbility* health = SpawnHealth({.defense = 0});
    health->Damage(Hit(50));

    health->SetStartHealth(200);

    EXPECT_EQ(health->StartHealth(), 200);
    EXPECT_EQ(health->Health(), 100);
    EXPECT_EQ(health->NormalizedHealth(), 0.5f);
}

// With no death animation to wait for, only the pool delay of 0.125 s remains, and one
// quarter-second frame is enough.
TEST_F(HealthAbilityTest, AUnitWithNothingToShowStillFinishesItsDeathAndGoesBackToThePool) {
    struct Case {
        const char* name;
        SoldierSetup setup;
    };
    const std::vector<Case> cases = {
        {"no animator", {.animator = false}},
        {"an animator without a base animation", {.baseAnimation = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::CapturingLogSink sink;  // the animator without animations complains
        HealthAbility* health = SpawnHealth(c.setup);
        Character* unit = health->Unit();
        // Read before the death, while the unit still holds its slot; the check at the end needs
        // that index.
        int slot = unit->ID.value;

        health->Damage(Hit(500));
        w.Step();  // 0 s of animation + 0.125 s

        EXPECT_FALSE(unit->IsLifetimeInitialized());
        EXPECT_FALSE(unit->gameObject().activeSelf());
        EXPECT_FALSE(w.world->existingCharacters[slot]);
    }
}

}  // namespace
}  // namespace Tovarin::combat_test
