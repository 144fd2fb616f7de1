/*
 * Plays each ultimate through a small staged battle: a test spawns a hero and soldiers, casts,
 * steps some frames and then looks at stuns, health, defence or the casts still running. The
 * targets chosen at a cast are applied a frame later, so a check placed straight after Cast sees
 * what the routine does before its first wait, and a Step has to come before the victims are
 * checked. Defence is measured from the health a hit removes. Medusa's squad choice is also tested
 * without a hero, by filling and scheduling its job directly, which replaces the random draw with
 * fixed values.
 */
#include "battle/heroes/area_ultimates.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/damage.h"
#include "battle/heroes/heroes_test_fixture.h"
#include "engine/jobs/jobs.h"

namespace Tovarin::heroes_test {
namespace {

class AreaUltimatesTest : public HeroesTest {
  protected:
    // The defence a hit on `unit` is measured against.
    static float DefenseAgainst(Character* unit) {
        // Defence is whatever is missing from a hit of 10. A soldier that loses 5 has defence 5,
        // and a cursed one that loses the full 10 has defence 0.
        HealthAbility* health = HealthOf(unit);
        float before = health->Health();
        health->Damage(Damage{{}, nullptr, 10});
        float taken = before - health->Health();
        // Healing exactly what was taken lets a test measure the same unit again without wearing
        // it down.
        health->Heal(Heal{nullptr, taken});
        return 10 - taken;
    }
};

TEST_F(AreaUltimatesTest, WizardStunsTheEnemiesInsideItsRadiusOnTheNextFrame) {
    Character* hero = SpawnHero<WizardAbility>([this](WizardAbility& ability) {
        ability.radius = 3;
        ability.stunTemplate = StunTemplate();
        ability.effectTemplate = EffectTemplate();
    });
    Character* near = Spawn(Soldier(), enemySide, {2, 0, 0});
    // Distance 3 against a radius of 3: a unit exactly on the edge counts as outside.
    Character* far = Spawn(Soldier(), enemySide, {3, 0, 0});
    // Closer than the stunned enemy, so its side is what spares it, not its distance.
    Character* friendNear = Spawn(Soldier(), playerSide, {1, 0, 0});
    Cast(hero);
    // The effect appears within the cast itself, while the stun waits for the selection's result
    // on the next frame.
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_FALSE(Stunned(near));
    Step();
    EXPECT_TRUE(Stunned(near));
    // The stun names the hero's ability as its source, not the hero's character.
    EXPECT_EQ(near->GetAbility<StunEffectAbility>()->source.get(), HeroOf<HeroAbility>(hero));
    EXPECT_FALSE(Stunned(far));
    EXPECT_FALSE(Stunned(friendNear));
}

TEST_F(AreaUltimatesTest, WizardWithNobodyInRangePlaysTheEffectAndStunsNobody) {
    Character* hero = SpawnHero<WizardAbility>([this](WizardAbility& ability) {
        ability.stunTemplate = StunTemplate();
        ability.effectTemplate = EffectTemplate();
    });
    Character* far = Spawn(Soldier(), enemySide, {0, 0, 20});
    Cast(hero);
    Step();
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_FALSE(Stunned(far));
}

// A victim that dies during the curse leaves a freed slot; the end of the curse skips it.
TEST_F(AreaUltimatesTest, GolemZeroesTheDefenceOfItsVictimsForItsDurationAndSkipsFreedSlots) {
    Character* hero = SpawnHero<GolemAbility>([](GolemAbility& ability) { ability.cooldown = 100; });
    Character* first = Spawn(Soldier(), enemySide, {1, 0, 0});
    Character* second = Spawn(Soldier(), enemySide, {0, 0, 1});
    // Exactly at the default radius of 3, so it keeps its defence of 5 while the two at distance 1
    // drop to 0.
    Character* outside = Spawn(Soldier(), enemySide, {0, 0, 3});
    Cast(hero);
    Step();
    EXPECT_FLOAT_EQ(DefenseAgainst(first), 0);
    EXPECT_FLOAT_EQ(DefenseAgainst(second), 0);
    EXPECT_FLOAT_EQ(DefenseAgainst(outside), 5);
    // The curse is still running here, and the freed slot stays in that cast's victim list until
    // the curse ends.
    second->Release();
    Step();
    EXPECT_FALSE(world->existingCharacters[1 + 1]);  // hero 0, first 1, second 2
    Step(20);
    EXPECT_FLOAT_EQ(DefenseAgainst(first), 5);
    // The ended cast must also drop its entry from the map; restoring the defence is not enough.
    EXPECT_TRUE(HeroOf<GolemAbility>(hero)->Casts().empty());
}

// With a cooldown shorter than the curse, two casts overlap: the earlier one ending leaves the later one's
// victims cursed.
TEST_F(AreaUltimatesTest, GolemCastsThatOverlapEachKeepTheirOwnVictims) {
    Character* hero = SpawnHero<GolemAbility>([](GolemAbility& ability) {
        ability.cooldown = 2;
        ability.duration = 5;
    });
    Character* victim = Spawn(Soldier(), enemySide, {1, 0, 0});
    Cast(hero);
    Step();
    // The curse begins with the step that applies it, so its end is counted from the time after
    // that step. The loops below run one frame past the end to give the expiry time to be carried
    // out.
    float firstEnds = Now() + 5;
    Cast(hero);
    Step();
    float secondEnds = Now() + 5;
    // One victim, two entries: casts are kept apart even when they catch the same enemy.
    EXPECT_EQ(HeroOf<GolemAbility>(hero)->Casts().size(), 2u);
    while (Now() < firstEnds + kFrame) Step();
    // Two casts held this victim and one has ended. The remaining hold keeps the defence at 0, and
    // it returns to 5 when the second cast lets go.
    EXPECT_FLOAT_EQ(DefenseAgainst(victim), 0);
    EXPECT_EQ(HeroOf<GolemAbility>(hero)->Casts().size(), 1u);
    while (Now() < secondEnds + kFrame) Step();
    EXPECT_FLOAT_EQ(DefenseAgainst(victim), 5);
}

TEST_F(AreaUltimatesTest, MarsHitsTheEnemiesAroundTheHeroWithItsAttackDamage) {
    Character* hero = Spawn(Hero<MarsAbility>(
                                [this](MarsAbility& ability) {
                                    ability.radius = 2;
                                    ability.effectTemplate = EffectTemplate();
                                },
                                false, 30),
                            playerSide);
    // This hero comes from Spawn with an attack damage of 30, not from SpawnHero, so its casts are
    // counted by hand here.
    HeroOf<HeroAbility>(hero)->HeroAbilityEvent.Add([this](HeroAbility*) { ++casts; });
    Character* near = Spawn(Soldier(), enemySide, {1, 0, 0});
    Character* far = Spawn(Soldier(), enemySide, {5, 0, 0});
    Cast(hero);
    Step(2);
    EXPECT_EQ(effects.size(), 1u);
    // Attack damage 30 less defence 5 removes 25 and leaves 75.
    EXPECT_FLOAT_EQ(HealthOf(near)->Health(), 100 - (30 - 5));
    EXPECT_FLOAT_EQ(HealthOf(far)->Health(), 100);
}

TEST_F(AreaUltimatesTest, CentaurAddsToItsOwnDefenceForItsDuration) {
    Character* hero = SpawnHero<CentaurAbility>([this](CentaurAbility& ability) {
        ability.defenseAdd = 3;
        ability.duration = 2;
        ability.cooldown = 100;
        ability.effectTemplate = EffectTemplate();
    });
    Spawn(Soldier(), enemySide, {0, 0, 20});
    Cast(hero);
    // No Step is needed: the bonus goes to the hero itself without a selection to wait for, giving
    // 5 + 3 = 8 at once.
    EXPECT_FLOAT_EQ(DefenseAgainst(hero), 8);
    ASSERT_EQ(effects.size(), 1u);
    // Parented to the hero, so the effect moves along with it.
    EXPECT_EQ(effects[0]->transform().parent(), &hero->transform());
    Step(8);
    EXPECT_FLOAT_EQ(DefenseAgainst(hero), 5);
}

// Three squads: r * 2 rounded half to even gives 0, 1 and 2.
TEST_F(AreaUltimatesTest, MedusasSquadPickFollowsTheDrawInSlotOrder) {
    Spawn(Soldier(), enemySide, {0, 0, 10}, 7);
    Spawn(Soldier(), enemySide, {1, 0, 10}, 3);
    Spawn(Soldier(), enemySide, {2, 0, 10}, 7);
    Spawn(Soldier(), enemySide, {3, 0, 10}, 5);
    // Shares squad 3 with slot 1 but stands on the other side, so it must not show up when squad 3
    // is picked.
    Spawn(Soldier(), playerSide, {4, 0, 10}, 3);
    struct Case {
        float r;
        std::vector<int> slots;
    };
    // The enemy squads in slot order are 7, 3, 5. A draw of 0.25 gives 0.5, rounded to 0: squad 7,
    // slots 0 and 2. A draw of 0.5 gives 1: squad 3, slot 1. A draw of 0.75 gives 1.5, rounded to
    // 2: squad 5, slot 3.
    for (const Case& c : {Case{0.25f, {0, 2}}, Case{0.5f, {1}}, Case{0.75f, {3}}}) {
        SCOPED_TRACE(c.r);
        MedusaAbility::SquadJob job;
        job.existing = world->existingCharacters.ToArray(engine::Allocator::TempJob);
        job.groups = world->groups.ToArray(engine::Allocator::TempJob);
        job.squads = world->squads.ToArray(engine::Allocator::TempJob);
        job.group = world->GroupIndex(enemySide.get());
        job.r = c.r;
        job.result = engine::NativeList<int>(engine::Allocator::TempJob);
        // The result list may be read only after Complete has waited for the job.
        engine::Jobs::Schedule(job).Complete();
        EXPECT_EQ(std::vector<int>(job.result.begin(), job.result.end()), c.slots);
        // The job was scheduled directly, so the test frees the copies and the result itself, once
        // per case.
        job.existing.Dispose();
        job.groups.Dispose();
        job.squads.Dispose();
        job.result.Dispose();
    }
}

// Squadless characters share squad -1 on both sides; Medusa's own squadless hero is never its victim.
TEST_F(AreaUltimatesTest, MedusaStunsTheWholeSquadOfTheEnemySideOnly) {
    Character* hero = SpawnHero<MedusaAbility>([this](MedusaAbility& ability) {
        ability.stunTemplate = MedusaStunTemplate();
        ability.effectTemplate = EffectTemplate();
    });
    // Both enemies have no squad and so form a single one. The pick is then r * 0 = 0 for every
    // draw, which makes the outcome certain despite the randomness.
    Character* a = Spawn(Soldier(), enemySide, {0, 0, 10});
    Character* b = Spawn(Soldier(), enemySide, {5, 0, 10});
    Character* ally = Spawn(Soldier(), playerSide, {0, 0, -3});
    Cast(hero);
    Step();
    auto stunned = [](Character* unit) {
        auto* stun = unit->GetAbility<MedusaStunEffectAbility>();
        return stun && stun->IsActive();
    };
    EXPECT_TRUE(stunned(a));
    EXPECT_TRUE(stunned(b));
    EXPECT_FALSE(stunned(hero));
    EXPECT_FALSE(stunned(ally));
    EXPECT_EQ(effects.size(), 2u);
    EXPECT_EQ(a->GetAbility<MedusaStunEffectAbility>()->source.get(), HeroOf<HeroAbility>(hero));
}

TEST_F(AreaUltimatesTest, GenieTurnsTheOnlyEnemyIntoASheepAndLeavesASheepAsItIs) {
    Character* hero = SpawnHero<GenieAbility>([this](GenieAbility& ability) {
        ability.cooldown = 1;
        ability.sheepEffectTemplate = SheepTemplate();
    });
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 10});
    Cast(hero);
    Step();
    auto* sheep = enemy->GetAbility<SheepEffectAbility>();
    ASSERT_NE(sheep, nullptr);
    EXPECT_TRUE(sheep->IsActive());
    float started = sheep->StartTime();
    Step(4);
    Cast(hero);
    Step();
    EXPECT_EQ(enemy->GetAbility<SheepEffectAbility>(), sheep);
    // The same ability object with an unchanged start time shows that the second cast neither
    // replaced the sheep effect nor restarted it.
    EXPECT_FLOAT_EQ(sheep->StartTime(), started);
    // The size is read as a bool, so this passes when the hero carries no defence modifier.
    EXPECT_FALSE(HealthOf(hero)->DefenseModifiers.size());
}

TEST_F(AreaUltimatesTest, GenieWithNoEnemyLeftDoesNothing) {
    Character* hero = SpawnHero<GenieAbility>(
        [this](GenieAbility& ability) { ability.sheepEffectTemplate = SheepTemplate(); });
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 10});
    StartWar();
    Character* ally = Spawn(Soldier(), playerSide, {0, 0, -3});
    enemy->Release();
    Step();
    // The ability is called directly once its cooldown has passed. By then the enemy side has no
    // live slot, so the list to draw from is empty.
    auto* ability = HeroOf<HeroAbility>(hero);
    while (!(ability->CooldownEnd() < Now())) Step();
    ability->UseHeroAbility();
    Step(2);
    // An empty enemy side must not make the draw fall back on the hero's own side.
    EXPECT_EQ(ally->GetAbility<SheepEffectAbility>(), nullptr);
    EXPECT_EQ(hero->GetAbility<SheepEffectAbility>(), nullptr);
}

}  // namespace
}  // namespace Tovarin::heroes_test
