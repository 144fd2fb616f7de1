#include "battle/heroes/chain_ultimates.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/ballistic.h"
#include "battle/heroes/heroes_test_fixture.h"

namespace Tovarin::heroes_test {
namespace {

// The heroes hit with a melee damage of 20; the soldiers have defence 5, so each strike takes 15.
constexpr float kHeroDamage = 20;
constexpr float kStrike = 15;

class ChainUltimatesTest : public HeroesTest {
  protected:
    Character* SpawnZeus(std::vector<int> perLevel, engine::Vector3 position = {}) {
        return SpawnHero<ZeusAbility>(
            [this, perLevel](ZeusAbility& ability) {
                ability.squadAttacksPerLevel = perLevel;
                ability.lightningTemplate = EffectTemplate();
                ability.effectXYScalingCurve = engine::AnimationCurve::Linear(0, 1, 10, 2);
                ability.cooldown = 100;
            },
            position, kHeroDamage);
    }
    // Two members one unit apart along x, starting at `at`.
    std::vector<Character*> SpawnSquad(int squad, engine::Vector3 at, const CharactersGroupPtr& side) {
        return {Spawn(Soldier(), side, at, squad),
                Spawn(Soldier(), side, at + engine::Vector3{0, 0, 1}, squad)};
    }
    static float Lost(Character* unit) { return 100 - HealthOf(unit)->Health(); }

    // Far behind the hero, an enemy that keeps the war going.
    Character* SpawnBarbarian(float cooldown = 100) {
        Spawn(Soldier(), enemySide, {0, 0, -50});
        return SpawnHero<BarbarianAbility>(
            [this, cooldown](BarbarianAbility& ability) {
                ability.throwDistance = 10;
                ability.radius = 1.5f;
                ability.cooldown = cooldown;
                ability.axeTemplate = AxeTemplate();
            },
            {}, kHeroDamage);
    }
    // A slow axe: a metre a second, so it passes its victims over several frames.
    engine::Template AxeTemplate() {
        auto* made = &axes;
        return engine::Template("Axe", [made](engine::GameObject& object) {
            object.AddComponent<Ballistic>()->durationPerMeter = 1;
            object.AddComponent<BarbarianAxeAbility>();
            made->emplace_back(&object);
        });
    }
    void StepSeconds(float seconds) {
        float end = Now() + seconds;
        while (Now() < end) Step();
    }

    std::vector<engine::Ref<engine::GameObject>> axes;
};

struct LevelCase {
    int level;
    size_t struckSquads;
};

class ZeusLevelTest : public ChainUltimatesTest, public ::testing::WithParamInterface<LevelCase> {};

// The level picks the count, clamped to the list; the nearest squads are struck, each member once.
TEST_P(ZeusLevelTest, ChainsThroughTheNearestSquadsItsLevelAllows) {
    Character* hero = SpawnZeus({1, 2, 3});
    hero->SetLevel(GetParam().level);
    std::vector<std::vector<Character*>> squads;
    for (int s = 0; s < 4; ++s) squads.push_back(SpawnSquad(10 + s, {3.0f * (s + 1), 0, 0}, enemySide));
    Character* friendly = Spawn(Soldier(), playerSide, {1, 0, 0});
    Cast(hero);
    Step();
    for (size_t s = 0; s < squads.size(); ++s)
        for (Character* member : squads[s])
            EXPECT_FLOAT_EQ(Lost(member), s < GetParam().struckSquads ? kStrike : 0) << "squad " << s;
    EXPECT_FLOAT_EQ(Lost(friendly), 0);
    EXPECT_FLOAT_EQ(Lost(hero), 0);
    EXPECT_EQ(effects.size(), 2 * GetParam().struckSquads);
}

INSTANTIATE_TEST_SUITE_P(Levels, ZeusLevelTest, ::testing::Values(LevelCase{0, 1}, LevelCase{5, 3}));

TEST_F(ChainUltimatesTest, ZeusPicksTheLowerSlotOfTwoSquadsAtEqualDistance) {
    Character* hero = SpawnZeus({1});
    std::vector<Character*> lower = SpawnSquad(1, {-4, 0, 0}, enemySide);
    std::vector<Character*> higher = SpawnSquad(2, {4, 0, 0}, enemySide);
    Cast(hero);
    Step();
    EXPECT_FLOAT_EQ(Lost(lower[0]), kStrike);
    EXPECT_FLOAT_EQ(Lost(lower[1]), kStrike);
    EXPECT_FLOAT_EQ(Lost(higher[0]), 0);
}

// Each next member is the nearest to the last one struck; each segment ends at the previous point and is
// scaled by its length.
TEST_F(ChainUltimatesTest, ZeusStrikesInChainOrderFromTheHeroWithASegmentPerStrike) {
    Character* hero = SpawnZeus({1});
    Spawn(Soldier(), enemySide, {10, 0, 0}, 3);
    Spawn(Soldier(), enemySide, {2, 0, 0}, 3);
    Spawn(Soldier(), enemySide, {6, 0, 0}, 3);
    Cast(hero);
    Step();
    ASSERT_EQ(effects.size(), 3u);
    std::vector<float> xs;
    for (const auto& segment : effects) xs.push_back(segment->transform().position().x);
    EXPECT_EQ(xs, (std::vector<float>{2, 6, 10}));
    EXPECT_FLOAT_EQ(effects[0]->transform().position().y, 1);
    engine::Vector3 scale = effects[0]->transform().localScale();
    // (width, length, width), the width from the curve.
    EXPECT_FLOAT_EQ(scale.y, 2);
    EXPECT_NEAR(scale.x, 1.2f, 1e-5f);
    EXPECT_NEAR(scale.z, 1.2f, 1e-5f);
    // Facing the hero's point, which lies toward -x.
    EXPECT_LT(effects[0]->transform().forward().x, -0.99f);
}

// A squadless enemy is nearest: only the squadless of the enemy side join the chain, never the squadless
// hero or his squadless friend.
TEST_F(ChainUltimatesTest, ZeusWithASquadlessNearestEnemyStrikesOnlyTheSquadlessEnemies) {
    Character* hero = SpawnZeus({1});
    Character* friendly = Spawn(Soldier(), playerSide, {0, 0, 1});
    Character* loneA = Spawn(Soldier(), enemySide, {2, 0, 0});
    Character* loneB = Spawn(Soldier(), enemySide, {8, 0, 0});
    Character* squadded = Spawn(Soldier(), enemySide, {3, 0, 0}, 4);
    Cast(hero);
    Step();
    EXPECT_FLOAT_EQ(Lost(loneA), kStrike);
    EXPECT_FLOAT_EQ(Lost(loneB), kStrike);
    EXPECT_FLOAT_EQ(Lost(squadded), 0);
    EXPECT_FLOAT_EQ(Lost(hero), 0);
    EXPECT_FLOAT_EQ(Lost(friendly), 0);
}

TEST_F(ChainUltimatesTest, ZeusSkipsAVanishedMemberWithoutASegmentAndAnEmptyListStrikesNobody) {
    Character* hero = SpawnZeus({1});
    std::vector<Character*> squad = SpawnSquad(5, {3, 0, 0}, enemySide);
    Cast(hero);
    squad[0]->Release();
    Step();
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(Lost(squad[1]), kStrike);

    Character* empty = SpawnZeus({}, {0, 0, -5});
    EXPECT_EQ(HeroOf<ZeusAbility>(empty)->NeededSquadsCount(), 0);
    Cast(empty);
    Step();
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(Lost(squad[1]), kStrike);
}

// An enemy that stays by the axe's path is hit once however many frames the axe spends near it; one off
// the path and a friend on it are never hit. The axe is destroyed a second after it lands.
TEST_F(ChainUltimatesTest, BarbarianAxeHitsEachEnemyItPassesOnce) {
    Character* hero = SpawnBarbarian();
    Character* onPath = Spawn(Soldier(), enemySide, {0, 0, 4});
    Character* besidePath = Spawn(Soldier(), enemySide, {1, 0, 6});
    Character* offPath = Spawn(Soldier(), enemySide, {3, 0, 5});
    Character* friendly = Spawn(Soldier(), playerSide, {0, 0, 5});
    Cast(hero);
    ASSERT_EQ(axes.size(), 1u);
    StepSeconds(11);
    EXPECT_FLOAT_EQ(Lost(onPath), kStrike);
    EXPECT_FLOAT_EQ(Lost(besidePath), kStrike);
    EXPECT_FLOAT_EQ(Lost(offPath), 0);
    EXPECT_FLOAT_EQ(Lost(friendly), 0);
    Step(2);
    EXPECT_FALSE(axes[0]);
}

// The first axe landing ends its own throw only: the second still hits an enemy that arrives at the end of
// the path after the first has landed.
TEST_F(ChainUltimatesTest, BarbarianThrowsThatOverlapKeepTheirOwnFlight) {
    Character* hero = SpawnBarbarian(1);
    Cast(hero);
    Cast(hero);
    ASSERT_EQ(axes.size(), 2u);
    while (axes[0] && !(axes[0]->transform().position().z >= 10)) Step();
    Step();
    Character* late = Spawn(Soldier(), enemySide, {0, 0, 10});
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Lost(late), kStrike);
}

// The hero goes back to the pool mid-flight: the axe lands without touching it and is destroyed.
TEST_F(ChainUltimatesTest, BarbarianAxeStillLandsAndGoesAfterTheHeroLeaves) {
    Character* hero = SpawnBarbarian();
    Character* victim = Spawn(Soldier(), enemySide, {0, 0, 9});
    Cast(hero);
    Step(4);
    LifetimeManagement::LifetimePool::RestoreInstance(&hero->gameObject());
    StepSeconds(12);
    EXPECT_FALSE(axes[0]);
    EXPECT_FLOAT_EQ(Lost(victim), 0);
}

}  // namespace
}  // namespace Tovarin::heroes_test
