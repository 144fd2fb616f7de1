/*
 * Checks the opening charges and the assassin teleport on a small battlefield stepped in fixed
 * frames. The lane filter and the landing rule are run directly on hand-filled arrays, case by
 * case. The other tests spawn units from pooled templates, start the war and step until the skill
 * has chosen, travelled and struck, reading targets, stuns and agent settings on the way. Spawning
 * itself advances time, so a test that measures delays reads the clock after its units are placed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/army/battlefield_builder.h"
#include "battle/charges/assassin_ability.h"
#include "battle/charges/charge_abilities.h"
#include "battle/charges/register_battle_charges_types.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/soldier_builder.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/jobs/native_array.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin {
namespace {

// A quarter second is exact in binary, so delays end on known frames.
constexpr float kFrame = 0.25f;
constexpr auto kAllocator = engine::Allocator::TempJob;

// Registers in its constructor so that merely being a member of the fixture is enough; see the
// order of the fixture's fields.
struct ChargesTestTypes {
    ChargesTestTypes() {
        RegisterBattleChargesTypes();
        RegisterBattleTestingTypes();
    }
};

CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// Each test gets a fresh battlefield with two sides that attack each other. No assassin system is
// created here; the test that needs one adds it.
class ChargesTest : public ::testing::Test {
  protected:
    ChargesTest() {
        // Starts from nothing and turns on just the war, aggression and navigation.
        BattlefieldParts parts = BattlefieldParts::None();
        parts.war = true;
        parts.agressive = true;
        parts.navigation = true;
        Battlefield field =
            BuildBattlefield(BattlefieldAssets(playerSide, enemySide), BattlefieldOptions(parts));
        world = field.characters;
        war = field.war;
        // The ability systems are started by hand, since the parts chosen above do not name them.
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }

    // A melee soldier (contact range `range`) with `skill` on the child "Skill" when given.
    engine::Template Soldier(std::function<void(engine::GameObject&)> skill = nullptr, float range = 1.5f) {
        SoldierBuilder soldier;
        // 1000 health against 1 damage a blow keeps ordinary fighting from killing a soldier while
        // a test follows a charge.
        soldier.Health(1000, 0);
        UnitBlueprint::Attack attack;
        attack.damage = 1;
        attack.attackRange = range;
        soldier.Attack(attack);
        if (skill) soldier.Child("Skill", std::move(skill));
        return soldier.Build();
    }
    // Builds a soldier carrying T. Abilities derived from ChargeAbility also receive a stun
    // template; AssassinAbility has no such field, hence the compile-time test. The setup runs
    // last, so it can override what was set before it.
    template <class T>
    engine::Template Skilled(std::function<void(T&)> setup = nullptr, float range = 1.5f) {
        engine::Template stun = StunTemplate();
        // Captured by value because the template keeps this function and runs it after Skilled has
        // returned.
        return Soldier(
            [=](engine::GameObject& object) {
                T* ability = object.AddComponent<T>();
                if constexpr (std::is_base_of_v<ChargeAbility, T>) ability->stunEffectTemplate = stun;
                if (setup) setup(*ability);
            },
            range);
    }
    // A stun of 100 seconds outlasts these tests, whose longest wait is 40 frames of a quarter
    // second, so a stun once applied is still there to be seen.
    engine::Template StunTemplate() {
        return engine::Template("Stun", [](engine::GameObject& object) {
            object.AddComponent<StunEffectAbility>()->stunTime = 100;
        });
    }

    // Any side other than playerSide is set to attack playerSide. Group and targets are assigned
    // after the pool hands the unit out, and the closing step gives the world a frame to take it
    // in before the war starts.
    Character* Spawn(const engine::Template& unit, const CharactersGroupPtr& side, engine::Vector3 position) {
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            unit, nullptr, position, engine::Quaternion::identity);
        character->group = side;
        character->GetAbility<IAgressiveAbility>()->SetAgressableGroups(
            {side == playerSide ? enemySide : playerSide});
        Step();
        return character;
    }
    void Step(int frames = 1) { player.StepFrames(frames, kFrame); }
    // Having the ability is not enough; it must also be active.
    static bool Stunned(Character* unit) {
        auto* stun = unit->GetAbility<StunEffectAbility>();
        return stun && stun->IsActive();
    }
    // Copies made minus copies waiting in the pool leaves those in use: 4 made and 4 waiting gives
    // 0.
    static std::int64_t HandedOut(const engine::Template& pooled) {
        using LifetimeManagement::LifetimePool;
        return LifetimePool::CopyCount(pooled) - LifetimePool::WaitingCount(pooled);
    }
    static float Now() { return static_cast<float>(engine::Time::time()); }

    // Stays first: members are constructed in declaration order, so the types are registered
    // before the player and the constructor body that builds the battlefield.
    ChargesTestTypes types;
    engine::Player player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    CharacterSystem* world = nullptr;
    WarManager* war = nullptr;
};

// ---- Harpy lanes ----

struct LaneCase {
    const char* name;
    // Entry i becomes slot i of the job, so the expected slots below are indices into this list.
    std::vector<engine::Vector3> enemies;
    std::vector<int> lanes;  // in key order
    std::vector<int> slots;  // the candidate of each lane
};

// The harpy stands at z = -10, so only enemies with z above 0 are across the line. In the second
// case x = 1, 1.2 and 0.8 all round to lane 1, and depth 14 in slot 1 beats 8 and 11.
TEST_F(ChargesTest, HarpyFilesEnemiesAcrossTheLineUnderRoundedLanesKeepingTheRearMost) {
    const std::vector<LaneCase> cases = {
        {"halves to even", {{2.5f, 0, 8}, {3.5f, 0, 8}}, {2, 4}, {0, 1}},
        {"greater |z| wins a lane", {{1, 0, 8}, {1.2f, 0, 14}, {0.8f, 0, 11}}, {1}, {1}},
        {"ties keep the lower slot", {{1, 0, 9}, {0.9f, 0, 9}}, {1}, {0}},
        {"x from 20 on and the harpy's own half are left out", {{20, 0, 8}, {25, 0, 9}, {0, 0, -4}}, {}, {}},
        {"the centre line is neither half", {{0, 0, 0}, {-19.5f, 0, 3}}, {-20}, {1}},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One slot more than the case lists, for the friendly unit placed at the end.
        int count = static_cast<int>(c.enemies.size()) + 1;
        HarpyAbility::FilterEnemiesJob job;
        job.position = engine::Vector3(0, 0, -10);
        job.attackGroup = 1;
        job.positions = engine::NativeArray<engine::Vector3>(count, kAllocator);
        job.existing = engine::NativeArray<bool>(count, kAllocator);
        job.groups = engine::NativeArray<int>(count, kAllocator);
        for (int i = 0; i < count - 1; ++i) {
            job.positions[i] = c.enemies[static_cast<size_t>(i)];
            job.existing[i] = true;
            job.groups[i] = 1;
        }
        // A freed slot and one of the harpy's side standing deep in the enemy half are never candidates.
        job.positions[count - 1] = engine::Vector3(5, 0, 30);
        job.existing[count - 1] = true;
        // Only its group keeps this slot out: it is live, at z = 30 and below x = 20, and would
        // otherwise add a lane 5 to every case.
        job.groups[count - 1] = 0;
        job.lanes = engine::NativeList<int>(kAllocator);
        job.enemies = engine::NativeList<int>(kAllocator);
        // Called directly instead of being scheduled, so the lists can be read at once.
        job.Execute();
        EXPECT_EQ(std::vector<int>(job.lanes.begin(), job.lanes.end()), c.lanes);
        EXPECT_EQ(std::vector<int>(job.enemies.begin(), job.enemies.end()), c.slots);
        job.Dispose();
    }
}

// The lane limit excludes x = 20 itself, so the filter returns nothing and Draw leaves the skill
// held off. Four frames go well past the single one a choice takes.
TEST_F(ChargesTest, HarpyFacingEnemiesOnlyFromXTwentyStaysIdleForTheWar) {
    Character* harpy = Spawn(Skilled<HarpyAbility>(), playerSide, {0, 0, -5});
    Spawn(Soldier(), enemySide, {20, 0, 5});
    war->StartWar();
    Step(4);
    auto* skill = harpy->GetAbility<HarpyAbility>();
    EXPECT_EQ(skill->Target(), nullptr);
    EXPECT_FALSE(skill->IsActive());
}

// x = 0 and x = 0.3 share lane 0, and depth 6 beats 3, so the rear enemy is the only candidate and
// the random draw cannot change the outcome.
TEST_F(ChargesTest, HarpyFliesToTheRearMostEnemyOfItsLaneAndStunsIt) {
    Character* harpy = Spawn(Skilled<HarpyAbility>([](HarpyAbility& ability) {
                                 ability.runSpeed = 8;
                                 ability.yPosCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);
                             }),
                             playerSide, {0, 0, -4});
    Character* front = Spawn(Soldier(), enemySide, {0, 0, 3});
    Character* rear = Spawn(Soldier(), enemySide, {0.3f, 0, 6});
    war->StartWar();
    Step();
    auto* skill = harpy->GetAbility<HarpyAbility>();
    ASSERT_EQ(skill->Target(), rear);
    EXPECT_TRUE(skill->IsActive());
    // In flight both the attack and the agent are off.
    EXPECT_FALSE(skill->MeleeAttack()->IsActive());
    EXPECT_FALSE(harpy->GetComponent<engine::NavMeshAgent>()->enabled());
    // At 8 units a second a frame covers 2, so the 10 units take about five frames; the cap of 20
    // stops a charge that never lands from hanging the test.
    for (int i = 0; i < 20 && skill->IsActive(); ++i) Step();
    EXPECT_FALSE(skill->IsActive());
    EXPECT_TRUE(Stunned(rear));
    EXPECT_EQ(rear->GetAbility<StunEffectAbility>()->source.get(), skill);
    EXPECT_FALSE(Stunned(front));
    EXPECT_TRUE(harpy->GetComponent<engine::NavMeshAgent>()->enabled());
}

// ---- Gryphon rider ----

TEST_F(ChargesTest, GryphonRiderStartingInRangeStunsAtOnceWithoutFlying) {
    // The two stand 1 apart, inside the contact range of 1.5, so PassiveAct goes straight to
    // contact and Approach is never called.
    Character* rider = Spawn(Skilled<GryphonRiderAbility>(), playerSide, {0, 0, -0.5f});
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 0.5f});
    engine::Vector3 start = rider->Position();
    war->StartWar();
    Step();
    auto* skill = rider->GetAbility<GryphonRiderAbility>();
    EXPECT_EQ(skill->Target(), enemy);
    // Its first frame of charging is its contact.
    Step();
    EXPECT_TRUE(Stunned(enemy));
    EXPECT_TRUE(skill->IsComplete());
    EXPECT_FALSE(skill->IsActive());
    // Exact equality is intended: without a flight nothing may shift the rider over the ground.
    EXPECT_EQ(rider->Position().x, start.x);
    EXPECT_EQ(rider->Position().z, start.z);
}

// The earlier stun is added after the war starts but before the first step, so it is in place when
// the rider makes contact in the second frame.
TEST_F(ChargesTest, AChargeReachingAnAlreadyStunnedTargetLeavesThatStunAsItIs) {
    Character* rider = Spawn(Skilled<GryphonRiderAbility>(), playerSide, {0, 0, -0.5f});
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 0.5f});
    war->StartWar();
    auto* earlier = enemy->AddAbility<StunEffectAbility>(StunTemplate());
    // The war serves as a cause that cannot be mistaken for the rider's skill.
    earlier->source = war;
    float started = earlier->StartTime();
    Step(2);
    EXPECT_FALSE(rider->GetAbility<GryphonRiderAbility>()->IsActive());
    EXPECT_EQ(enemy->GetAbility<StunEffectAbility>(), earlier);
    EXPECT_EQ(earlier->source.get(), war);
    EXPECT_EQ(earlier->StartTime(), started);
}

TEST_F(ChargesTest, GryphonRiderFliesAlongItsCurveHoldingItsAttackAndStunsOnArrival) {
    int sounds = 0;
    Character* rider = Spawn(Skilled<GryphonRiderAbility>([](GryphonRiderAbility& ability) {
                                 ability.runSpeed = 4;
                                 // A flat curve gives height 2 at every stage of the flight, so
                                 // the height check does not depend on progress.
                                 ability.yPosCurve = engine::AnimationCurve::Linear(0, 2, 1, 2);
                             }),
                             playerSide, {0, 0, -6});
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 4});
    auto* skill = rider->GetAbility<GryphonRiderAbility>();
    // Counts Charged events, which Draw raises once for each target chosen.
    skill->Charged.Add([&sounds](ChargeAbility*) { ++sounds; });
    war->StartWar();
    Step();
    ASSERT_EQ(skill->Target(), enemy);
    // From z = -6 to z = 4 on the same x is 10.
    EXPECT_FLOAT_EQ(skill->InitialDistance(), 10);
    EXPECT_FALSE(skill->MeleeAttack()->IsActive());
    Step(2);
    EXPECT_FALSE(Stunned(enemy));
    EXPECT_FLOAT_EQ(rider->Position().y, 2);
    EXPECT_GT(rider->Position().z, -6);
    for (int i = 0; i < 40 && skill->IsActive(); ++i) Step();
    EXPECT_TRUE(Stunned(enemy));
    // Landing must give the attack back.
    EXPECT_TRUE(skill->MeleeAttack()->IsActive());
    EXPECT_EQ(sounds, 1);
}

// ---- Cavalry ----

TEST_F(ChargesTest, CavalryChoosesAFrameAfterTheFlierChargesAtSpeedAndRestoresItsAgent) {
    Character* rider = Spawn(Skilled<CavalryAbility>([](CavalryAbility& ability) { ability.runSpeed = 9; }),
                             playerSide, {2, 0, -5});
    Character* flier = Spawn(Skilled<GryphonRiderAbility>(), playerSide, {-2, 0, -5});
    Character* enemy = Spawn(Soldier(), enemySide, {0, 0, 5});
    auto* agent = rider->GetComponent<engine::NavMeshAgent>();
    // Priority 40 and medium quality differ from what the charge sets, so the checks at the end
    // can tell restored values from leftover ones.
    agent->set_avoidancePriority(40);
    agent->set_obstacleAvoidanceType(engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance);
    float speed = agent->speed();
    auto* charge = rider->GetAbility<CavalryAbility>();
    war->StartWar();
    // One frame is enough for the flier to choose, but not for the cavalry, whose routine waits a
    // frame before it even copies the registry.
    Step();
    EXPECT_NE(flier->GetAbility<GryphonRiderAbility>()->Target(), nullptr);
    EXPECT_EQ(charge->Target(), nullptr);
    Step();
    ASSERT_EQ(charge->Target(), enemy);
    // Shows that the charge target was handed on to the aggression ability as well.
    EXPECT_EQ(rider->GetAbility<IAgressiveAbility>()->AgroTarget(), enemy);
    EXPECT_EQ(agent->speed(), 9);
    EXPECT_EQ(agent->avoidancePriority(), 0);
    EXPECT_EQ(agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::NoObstacleAvoidance);
    for (int i = 0; i < 40 && charge->IsActive(); ++i) Step();
    EXPECT_FALSE(charge->IsActive());
    EXPECT_TRUE(Stunned(enemy));
    EXPECT_EQ(agent->speed(), speed);
    EXPECT_EQ(agent->avoidancePriority(), 40);
    EXPECT_EQ(agent->obstacleAvoidanceType(), engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance);
}

// ---- Assassin ----

struct LandingCase {
    const char* name;
    engine::Vector3 assassin;
    // These go into slots 1 and up; slot 0 is the assassin.
    std::vector<engine::Vector3> others;
    engine::Vector3 landing;
};

// Scores are depth apart minus three times the sideways gap. In the first case z = 12 straight
// ahead scores 22 and z = 20 at x = 4 scores 30 - 12 = 18, so the assassin lands at z = 13. Moved
// to x = 1, the deeper one scores 27 and wins. When nothing qualifies, the landing is one unit
// across the line in the assassin's own lane.
TEST_F(ChargesTest, AssassinLandsBeyondTheBestScoringSlotAcrossTheLine) {
    const std::vector<LandingCase> cases = {
        {"straight ahead scores 22 against 18", {0, 0, -10}, {{0, 0, 12}, {4, 0, 20}}, {0, 0, 13}},
        {"deeper when near its lane", {0, 0, -10}, {{0, 0, 12}, {1, 0, 20}}, {1, 0, 21}},
        {"no one across the line", {0, 0, -10}, {{0, 0, -3}}, {0, 0, 1}},
        {"from the far half it lands short of the deepest", {2, 0, 10}, {{2, 1, -6}}, {2, 1, -7}},
        {"scores not above 0 do not count", {0, 0, 10}, {{0, 0, 10}, {8, 0, -10}}, {0, 0, -1}},
        {"ties keep the lower slot", {0, 0, -10}, {{1, 0, 12}, {-1, 0, 12}}, {1, 0, 13}},
        {"on the line itself nothing is across", {0, 0, 0}, {{0, 0, 5}}, {0, 0, 1}},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two slots more than the case lists: the assassin in front and the freed slot at the end.
        int count = static_cast<int>(c.others.size()) + 2;
        engine::NativeArray<engine::Vector3> positions(count, kAllocator);
        engine::NativeArray<bool> existing(count, kAllocator);
        positions[0] = c.assassin;
        // The assassin is a live slot too, but never lies across the line from itself.
        existing[0] = true;
        for (int i = 0; i < count - 2; ++i) {
            positions[i + 1] = c.others[static_cast<size_t>(i)];
            existing[i + 1] = true;
        }
        // A freed slot with a stale position deep across the line.
        positions[count - 1] = engine::Vector3(c.assassin.x, 0, -c.assassin.z * 5);
        engine::Vector3 landing = AssassinAbilitySystem::TargetFor(c.assassin, positions, existing);
        EXPECT_EQ(landing, c.landing);
        positions.Dispose();
        existing.Dispose();
    }
}

// Two assassins face each other with a plain soldier at z = 12. The player's prefers that soldier,
// 22 against 18, and the enemy's has only the player's assassin across the line.
TEST_F(ChargesTest, AssassinsOfBothSidesTeleportHalfASecondIntoTheWarWithPooledFlashes) {
    engine::Template muzzle("Muzzle", [](engine::GameObject&) {});
    // Both assassins get the same muzzle template, so one count covers the flashes of both.
    auto setup = [muzzle](AssassinAbility& ability) { ability.muzzleTemplate = muzzle; };
    // Created before the war starts, so that the start can set off its delay.
    engine::GameObject::Create("AssassinAbilitySystem")->AddComponent<AssassinAbilitySystem>();
    Character* mine = Spawn(Skilled<AssassinAbility>(setup), playerSide, {0, 0, -10});
    Character* theirs = Spawn(Skilled<AssassinAbility>(setup), enemySide, {4, 0, 20});
    Spawn(Soldier(), enemySide, {0, 0, 12});
    std::vector<std::pair<Character*, float>> sent;
    auto* system = LifetimeManagement::Lifetime::GetCached<AssassinAbilitySystem>();
    ASSERT_NE(system, nullptr);
    system->Teleported.Add([&sent](Character* unit) { sent.emplace_back(unit, Now()); });
    float start = Now();
    war->StartWar();
    while (sent.empty() && Now() < start + 2) Step();
    // The loop stops at the first frame with an arrival, so finding two here means both jumped in
    // the same frame.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_GE(sent[0].second, start + AssassinAbilitySystem::kDelay);
    EXPECT_FALSE(system->IsTeleporting());
    Step();
    EXPECT_NEAR(mine->Position().x, 0, 1e-4f);
    EXPECT_NEAR(mine->Position().z, 13, 0.5f);
    // The enemy assassin at z = 20 scores best on the player's assassin at z = -10 (score 30 - 12 = 18).
    EXPECT_NEAR(theirs->Position().x, 0, 0.5f);
    // Landing at -11 shows that the targets were worked out from the places held before either
    // jump: with the player's assassin already at z = 13, nobody would be left across the line and
    // the landing would be z = -1. The tolerance allows for walking in the extra frame.
    EXPECT_NEAR(theirs->Position().z, -11, 0.5f);
    // Two assassins with a flash at each end of the jump.
    EXPECT_EQ(HandedOut(muzzle), 4);
    float flashed = sent[0].second;
    while (Now() < flashed + AssassinAbilitySystem::kMuzzleLifetime - kFrame) Step();
    // 2.75 seconds after the jump every flash is still out; the two steps below bring it to 3.25,
    // past the lifetime of 3.
    EXPECT_EQ(HandedOut(muzzle), 4);
    Step(2);
    EXPECT_EQ(HandedOut(muzzle), 0);
}

}  // namespace
}  // namespace Tovarin
