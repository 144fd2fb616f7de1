/*
 * Exercises the shared cooldown, glow, animation and side rules through real heroes in a small
 * battle. Game time moves only when a test steps frames, a quarter second each at normal speed, so
 * the cast moments can be compared as exact numbers. Most checks lean on the same sequence: spawn
 * both sides, start the war, wait out half the cooldown, then cast by hand or through the
 * auto-launch.
 */
#include "battle/heroes/hero_ability.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/heroes/heroes_test_fixture.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"

namespace Tovarin::heroes_test {
namespace {

// Its SpawnHero and `casts` hide the members of the same names in HeroesTest. The inherited Cast
// checks the hidden counter, which this SpawnHero leaves alone, so these tests call UseHeroAbility
// themselves or let the auto-launch do it.
class HeroAbilityTest : public HeroesTest {
  protected:
    // A Centaur (no selection job) that records the game time of every cast.
    Character* SpawnHero(bool autoLaunch, float cooldown = 5) {
        Character* hero = Spawn(
            Hero<CentaurAbility>([=](CentaurAbility& ability) { ability.cooldown = cooldown; }, autoLaunch),
            playerSide);
        HeroOf<HeroAbility>(hero)->HeroAbilityEvent.Add([this](HeroAbility*) { casts.push_back(Now()); });
        return hero;
    }

    std::vector<float> casts;
};

// The first cast of a war comes on the first frame whose game time is past the start plus half the
// cooldown; at double speed that is half as much real time.
TEST_F(HeroAbilityTest, AutoLaunchCastsOnTheFirstFramePastHalfTheCooldown) {
    struct Case {
        float timeScale;
        float realSecondsToCast;
    };
    // With the default cooldown of 5 the wait is 2.5 seconds of game time. At normal speed frame
    // 10 lands exactly on it and is refused, so frame 11 casts after 2.75 real seconds. At double
    // speed a frame is worth 0.5, frame 5 lands on 2.5 and frame 6 casts after 1.5 real seconds.
    for (Case c : {Case{1, 2.75f}, Case{2, 1.5f}}) {
        SCOPED_TRACE(c.timeScale);
        casts.clear();
        Character* hero = SpawnHero(true);
        Spawn(Soldier(), enemySide, {0, 0, 20});
        engine::Time::setTimeScale(c.timeScale);
        // Started directly and not through the fixture's StartWar, which also steps a frame;
        // `start` must be the war's own starting moment.
        war->StartWar();
        float start = Now();
        double realStart = engine::Time::unscaledTime();
        ASSERT_FLOAT_EQ(HeroOf<HeroAbility>(hero)->CooldownEnd(), start + 2.5f);
        while (casts.empty() && engine::Time::unscaledTime() - realStart < 10) Step();
        ASSERT_EQ(casts.size(), 1u);
        EXPECT_FLOAT_EQ(casts[0], start + 2.5f + kFrame * c.timeScale);
        EXPECT_DOUBLE_EQ(engine::Time::unscaledTime() - realStart, c.realSecondsToCast);
        // The next one a whole cooldown later.
        EXPECT_FLOAT_EQ(HeroOf<HeroAbility>(hero)->NormalizedCooldown(), 1);
        war->CancelWar();
        engine::Time::setTimeScale(1);
        // Out of the way before the next round, where a second auto-launching hero would add casts
        // of its own.
        hero->Release();
        Step();
    }
}

TEST_F(HeroAbilityTest, ACastExactlyAtTheCooldownEndIsRefusedAndTheNextFrameCasts) {
    Character* hero = SpawnHero(false);
    Spawn(Soldier(), enemySide, {0, 0, 20});
    auto* ability = HeroOf<HeroAbility>(hero);
    ability->UseHeroAbility();  // the war holds it off
    EXPECT_TRUE(casts.empty());
    StartWar();
    while (Now() < ability->CooldownEnd()) Step();
    // Ten frames of 0.25 make exactly 2.5, so the loop stops right on the boundary and the strict
    // comparison is what gets tested.
    ASSERT_FLOAT_EQ(Now(), ability->CooldownEnd());
    EXPECT_FLOAT_EQ(ability->NormalizedCooldown(), 0);
    ability->UseHeroAbility();
    EXPECT_TRUE(casts.empty());
    Step();
    ability->UseHeroAbility();
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_FLOAT_EQ(ability->CooldownEnd(), Now() + 5);
    ability->UseHeroAbility();  // cooling down
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(HeroAbilityTest, TheUltimateAnimationPlaysAtPriorityEightForItsClipThenGoes) {
    Character* hero = SpawnHero(true, 1);
    Spawn(Soldier(), enemySide, {0, 0, 20});
    StartWar();
    while (casts.empty()) Step();
    auto* animator = hero->GetAbility<AnimatorAbility>();
    ASSERT_NE(animator->CurrentAnimation(), nullptr);
    EXPECT_EQ(animator->CurrentAnimation()->animation, ulta);
    EXPECT_EQ(animator->CurrentAnimation()->priority, HeroAbility::kAnimationPriority);
    EXPECT_EQ(animator->CurrentAnimation()->duration, -1);
    EXPECT_FLOAT_EQ(HeroOf<HeroAbility>(hero)->AnimationDuration(), 1.0f);
    Step(4);  // one second of game time
    EXPECT_NE(animator->CurrentAnimation()->animation, ulta);
}

TEST_F(HeroAbilityTest, TheGlowTakesTheSidesColourAndShowsWhileTheWarRuns) {
    Character* hero =
        Spawn(Hero<WizardAbility>([](WizardAbility& ability) {
                  // The particles sit on a child of the glow, since Initialize colours whatever
                  // particle systems it finds beneath the glow object.
                  auto* glow = engine::GameObject::Create("Glow", &ability.gameObject());
                  engine::GameObject::Create("Sparks", glow)->AddComponent<engine::ParticleSystem>();
                  ability.heroGlowEffect = glow;
              }),
              playerSide);
    Spawn(Soldier(), enemySide, {0, 0, 20});
    engine::GameObject* glow = HeroOf<HeroAbility>(hero)->heroGlowEffect.get();
    ASSERT_NE(glow, nullptr);
    // The glow is hidden until a war starts, so the search has to include inactive objects.
    auto* sparks = glow->GetComponentInChildren<engine::ParticleSystem>(true);
    EXPECT_EQ(sparks->main().startColor, playerSide->color);
    EXPECT_FALSE(glow->activeSelf());
    StartWar();
    EXPECT_TRUE(glow->activeSelf());
    war->CancelWar();
    EXPECT_FALSE(glow->activeSelf());
    // Still true after the war is cancelled: the answer depends on the sides, not on whether a
    // fight is running.
    EXPECT_TRUE(HeroOf<HeroAbility>(hero)->IsPlayersHero());
}

TEST_F(HeroAbilityTest, OnlyAHeroOfThePlayersSideServesThePlayer) {
    Character* mine = SpawnHero(false);
    Character* theirs = Spawn(Hero<CentaurAbility>(), enemySide, {0, 0, 20});
    EXPECT_TRUE(HeroOf<HeroAbility>(mine)->IsPlayersHero());
    EXPECT_FALSE(HeroOf<HeroAbility>(theirs)->IsPlayersHero());
}

// A hero that attacks no side has nothing to act on: the error is logged and the cooldown stays spent.
TEST_F(HeroAbilityTest, AHeroWithoutASideToAttackLogsAndSpendsTheCooldown) {
    Character* hero =
        Spawn(Hero<WizardAbility>([](WizardAbility& ability) { ability.cooldown = 1; }), playerSide);
    Character* enemy = Spawn(Soldier(), enemySide, {1, 0, 0});
    // Cleared after spawning, because Spawn itself fills in the sides to attack. TargetSide then
    // meets an empty list.
    hero->GetAbility<StandInAttack>()->sides.clear();
    StartWar();
    // The start frame and these three make one second, past the half second that a cooldown of 1
    // holds the hero off.
    Step(3);
    engine::CapturingLogSink log;
    auto* ability = HeroOf<HeroAbility>(hero);
    ability->UseHeroAbility();
    Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Soldier(Clone): the hero attacks no side; the ultimate does nothing"));
    // Two frames after the cast 0.5 of the 1 second cooldown remains; a refunded cooldown would
    // read 0.
    EXPECT_FLOAT_EQ(ability->NormalizedCooldown(), 1 - 2 * kFrame);
    // The soldier stands one unit from the hero, so it is the missing side and not distance that
    // spares it.
    EXPECT_FALSE(Stunned(enemy));
}

TEST_F(HeroAbilityTest, AutoLaunchIsActiveExactlyWhileTheHeroAbilityIs) {
    Character* hero = SpawnHero(true);
    Spawn(Soldier(), enemySide, {0, 0, 20});
    auto* autoLaunch = hero->GetAbility<AutoLaunchHeroAbility>();
    EXPECT_FALSE(HeroOf<HeroAbility>(hero)->IsActive());
    EXPECT_FALSE(autoLaunch->IsActive());
    StartWar();
    EXPECT_TRUE(autoLaunch->IsActive());
    war->CancelWar();
    Step();
    war->LockCharacter(hero);
    EXPECT_FALSE(autoLaunch->IsActive());
}

}  // namespace
}  // namespace Tovarin::heroes_test
