/*
 * Checks the dust system in a small combat world where real fighters strike real targets. Most
 * tests place fighters around the origin, step the world and compare the job's result in
 * emissionRate with the emitters in particles, which follow one update later. Cell arithmetic is
 * tested directly on a job without containers. The last test looks at the queues between updates
 * and at the containers released when the system is destroyed during a count.
 */
#include "battle/feedback/crowd_particles_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/army/unit_blueprint.h"
#include "battle/combat/health_test_fixture.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/feedback/register_battle_feedback_types.h"
#include "engine/core/log.h"
#include "engine/jobs/native_container.h"
#include "engine/render/particle_system.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin::combat_test {
namespace {

using LifetimeManagement::LifetimePool;
using State = MeleeAttackAbility::AbilityState;

// Grid from (-9, -9) to (9, 9) in cells of 3: 6 by 6 cells; cell (3, 3) is centred on the origin.
constexpr int kCenterCell = 3 + 3 * 6;
// How long the tests wait for a change that is due within a few frames.
constexpr int kPatience = 40;

// Where an attacker stands and how far in front of it its target is (in reach below 3).
struct Fighter {
    engine::Vector3 at;
    float targetDistance = 0.5f;
};

class CrowdParticlesTest : public ::testing::Test {
  protected:
    CrowdParticlesTest() {
        RegisterBattleFeedbackTypes();
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
        engine::GameObject* object = engine::GameObject::Create("CrowdParticles");
        // Inactive while the fields are set: the grid is sized from them when the object is
        // activated.
        object->SetActive(false);
        crowd = object->AddComponent<CrowdParticlesSystem>();
        crowd->particleTemplate = dust;
        crowd->gridStartX = -9;
        crowd->gridStartZ = -9;
        crowd->gridEndX = 9;
        crowd->gridEndZ = 9;
        object->SetActive(true);
        world.Step();
    }

    static engine::Template Melee() {
        UnitBlueprint::Attack attack;
        attack.attackRate = 1;
        attack.preAttackDelay = 0.5f;
        attack.postAttackDelay = 0.5f;
        attack.attackRange = 3;
        return SoldierBuilder("Swordsman").NoAgent().Attack(attack).Build();
    }

    // An attacker with a target of its own straight ahead (+z), which it strikes while in reach.
    Character* AddFighter(const Fighter& fighter) {
        // The target shares its index with the fighter it belongs to, so targets.back() is the
        // target of the fighter added last. Targets have no attack and so add nothing to the
        // count.
        Character* target =
            world.Spawn(dummy, world.enemySide, fighter.at + engine::Vector3(0, 0, fighter.targetDistance));
        Character* unit = world.Spawn(melee, world.playerSide, fighter.at);
        unit->GetAbility<MeleeAttackAbility>()->SetAgroTarget(target);
        targets.push_back(target);
        fighters.push_back(unit);
        return unit;
    }

    static bool Attacking(Character* unit) {
        return unit->GetAbility<MeleeAttackAbility>()->State() != State::None;
    }

    // Steps until the condition holds; false when it never does.
    template <class F>
    bool StepUntil(F condition) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // return below tests it once more after the last step.
        for (int i = 0; i < kPatience; ++i) {
            if (condition()) return true;
            world.Step();
        }
        return condition();
    }

    std::vector<int> DustyCells() const {
        std::vector<int> cells;
        for (size_t i = 0; i < crowd->particles.size(); ++i)
            if (crowd->particles[i]) cells.push_back(static_cast<int>(i));
        return cells;
    }

    // Declared before the templates because dummy is built through it, and members are initialized
    // in order of declaration.
    CombatWorld world;
    engine::Template dust = engine::Template("Dust", [](engine::GameObject& object) {
        auto* emitter = object.AddComponent<engine::ParticleSystem>();
        // Off, so an emitter that emits was started by the system and not by being taken from the
        // pool.
        emitter->main().playOnAwake = false;
        // Also the delay after which StopEmitter's instance goes back to the pool.
        emitter->main().startLifetime = 2;
    });
    engine::Template melee = Melee();
    engine::Template dummy =
        world.SoldierTemplate({.startHealth = 1e9f, .attack = false, .agent = false}, "Dummy");
    CrowdParticlesSystem* crowd = nullptr;
    std::vector<Character*> fighters;
    std::vector<Character*> targets;
};

TEST_F(CrowdParticlesTest, GridIsSizedFromItsBoundsAndCellsCentreOnTheirEmitters) {
    EXPECT_EQ(crowd->gridWidth, 6);
    EXPECT_EQ(crowd->gridHeight, 6);
    EXPECT_EQ(crowd->particles.size(), 36u);
    EXPECT_EQ(crowd->emissionRate.Length(), 36);
    EXPECT_GE(LifetimePool::CopyCount(dust), CrowdParticlesSystem::kEmittersPoolSize);

    // CellIndex needs just the grid's numbers, so the job is used here without containers.
    CrowdParticlesSystem::DensityConcentrationJob job;
    job.cellSize = 3;
    job.gridStartX = -9;
    job.gridStartZ = -9;
    job.gridWidth = 6;
    job.gridHeight = 6;
    struct Case {
        engine::Vector3 at;
        int cell;
    };
    // The points lie just inside or just outside a cell's edge. For z = -1.4, 7.6 / 3 = 2.53
    // rounds to row 3; for 7.4, 16.4 / 3 = 5.47 rounds to 5, and 5 + 5 * 6 = 35; for x = -10.6,
    // -1.6 / 3 = -0.53 rounds to -1.
    const Case cases[] = {
        {{0, 0, 0}, kCenterCell}, {{1.4f, 5, -1.4f}, kCenterCell},  // height does not matter
        {{-9, 0, -9}, 0},         {{7.4f, 0, 7.4f}, 35},
        {{-10.6f, 0, 0}, -1},  // before the first column
        {{7.6f, 0, 0}, -1},    // past the row's end, not the next row's start
        {{0, 0, 7.6f}, -1},    // past the last row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(job.CellIndex(c.at), c.cell) << c.at.x << ", " << c.at.z;
        if (c.cell < 0) continue;
        engine::Vector3 emitter = crowd->CellPosition(c.cell);
        // Half a cell: a point is never further than that from the emitter of its own cell along
        // either axis.
        EXPECT_LE(std::fabs(emitter.x - c.at.x), 1.5f);
        EXPECT_LE(std::fabs(emitter.z - c.at.z), 1.5f);
    }
}

TEST_F(CrowdParticlesTest, ACellSizeBelowOneIsRefusedAndRaisesNoDust) {
    engine::CapturingLogSink sink;
    engine::GameObject* object = engine::GameObject::Create("BadCrowd");
    object->SetActive(false);
    auto* bad = object->AddComponent<CrowdParticlesSystem>();
    bad->particleTemplate = dust;
    bad->cellSize = 0;
    bad->gridEndX = 9;
    bad->gridEndZ = 9;
    object->SetActive(true);
    // Six fighters close together exceed the threshold of 5, so a grid with cells would have
    // raised dust here.
    for (float x : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f}) AddFighter({{x, 0, 0}});
    world.Step(8);
    // Comparing the whole list also shows that the error is logged once and not again in the
    // updates that follow.
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{
                  "CrowdParticlesSystem on BadCrowd: cellSize must be above 0; no dust is raised"});
    EXPECT_EQ(bad->gridWidth, 0);
    EXPECT_TRUE(bad->particles.empty());
    // Attacks are tracked even though there is no cell to count them in.
    EXPECT_EQ(bad->meleeAttacks.Count(), 6);
}

TEST_F(CrowdParticlesTest, SixAttackersInACellRaiseDustOneUpdateAfterTheCountAndFiveLetItSettle) {
    // These stand in the centre cell: x = -1.2 gives 7.8 / 3 = 2.6 and x = 1.2 gives 3.4, both
    // column 3, and z = -1 gives 2.67, row 3.
    for (float x : {-1.2f, -0.6f, 0.0f, 0.6f, 1.2f}) AddFighter({{x, 0, -1}});
    ASSERT_TRUE(StepUntil([&] {
        for (Character* unit : fighters)
            if (!Attacking(unit)) return false;
        return true;
    }));
    // Five busy fighters stay below the threshold however long they fight.
    for (int frame = 0; frame < 12; ++frame) {
        world.Step();
        ASSERT_EQ(crowd->emissionRate[kCenterCell], 0.0f);
        ASSERT_TRUE(DustyCells().empty());
    }

    Character* sixth = AddFighter({{0, 0, -1.4f}, 0.3f});
    // Stops in the frame whose job wrote the new rate. The changed cell then waits in the queue
    // for the next OnUpdate.
    ASSERT_TRUE(StepUntil([&] { return crowd->emissionRate[kCenterCell] == 1.0f; }));
    EXPECT_TRUE(Attacking(sixth));
    // Counted, not yet shown.
    EXPECT_FALSE(crowd->particles[kCenterCell]);
    world.Step();
    EXPECT_EQ(DustyCells(), std::vector<int>{kCenterCell});
    engine::ParticleSystem* emitter = crowd->particles[kCenterCell].get();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->isEmitting());
    EXPECT_EQ(emitter->transform().position(), crowd->CellPosition(kCenterCell));
    EXPECT_EQ(crowd->CellPosition(kCenterCell), engine::Vector3(0, 0, 0));

    // The sixth's target walks off: it finishes its swing and stops attacking.
    targets.back()->SetPosition({0, 0, 50});
    ASSERT_TRUE(StepUntil([&] { return crowd->emissionRate[kCenterCell] == 0.0f; }));
    EXPECT_FALSE(Attacking(sixth));
    // The same delay applies on the way down: the rate is already 0, but the emitter runs until
    // the next update.
    EXPECT_EQ(crowd->particles[kCenterCell].get(), emitter);
    EXPECT_TRUE(emitter->isEmitting());
    world.Step();
    EXPECT_TRUE(DustyCells().empty());
    EXPECT_FALSE(emitter->isEmitting());
    // Back to the pool once its dust has settled.
    EXPECT_TRUE(emitter->gameObject().activeSelf());
    // One frame more than the two seconds of the particles' lifetime.
    world.Step(static_cast<int>(2 / kFrame) + 1);
    EXPECT_FALSE(emitter->gameObject().activeSelf());
}

TEST_F(CrowdParticlesTest, OnlyAttackersInTheirCycleInsideTheGridAreCounted) {
    struct Case {
        std::string name;
        std::vector<Fighter> fighters;
        std::vector<int> dusty;
    };
    const std::vector<Fighter> six = {{{-1.2f, 0, -1}}, {{-0.6f, 0, -1}}, {{0, 0, -1}},
                                      {{0.6f, 0, -1}},  {{1.2f, 0, -1}},  {{0, 0, 1}}};
    std::vector<Fighter> oneWalking = six;
    oneWalking.back().targetDistance = 20;  // out of reach: it would walk, state None
    const std::vector<Fighter> outside = {{{30, 0, 0}}, {{30.5f, 0, 0}}, {{31, 0, 0}},
                                          {{30, 0, 1}}, {{30.5f, 0, 1}}, {{31, 0, 1}}};
    // Column 6 of row 4 would be cell (0, 5) if the index were allowed to wrap.
    const std::vector<Fighter> pastRowEnd = {{{9, 0, 3}},    {{9.3f, 0, 3}},    {{9.6f, 0, 3}},
                                             {{9, 0, 3.5f}}, {{9.3f, 0, 3.5f}}, {{9.6f, 0, 3.5f}}};
    // Six attackers in total, but x = 3.3 gives 12.3 / 3 = 4.1 and column 4, so each of the two
    // cells counts three.
    const std::vector<Fighter> split = {{{-1.2f, 0, -1}}, {{-0.6f, 0, -1}}, {{0, 0, -1}},
                                        {{3.3f, 0, -1}},  {{3.6f, 0, -1}},  {{3.9f, 0, -1}}};
    const Case cases[] = {
        {"six attacking", six, {kCenterCell}},       {"one of six walking", oneWalking, {}},
        {"outside the grid", outside, {}},           {"past the end of a row", pastRowEnd, {}},
        {"three and three in two cells", split, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Character* unit : fighters) LifetimePool::RestoreInstance(unit);
        for (Character* unit : targets) LifetimePool::RestoreInstance(unit);
        fighters.clear();
        targets.clear();
        // The first update drops the returned fighters and schedules a count without them; the
        // second applies it and clears the dust of the case before.
        world.Step(2);
        ASSERT_TRUE(DustyCells().empty());

        for (const Fighter& fighter : c.fighters) AddFighter(fighter);
        world.Step(12);
        // Confirms the setup, so that an empty result comes from the rule being tested and not
        // from fighters that never began.
        for (size_t i = 0; i < fighters.size(); ++i)
            EXPECT_EQ(Attacking(fighters[i]), c.fighters[i].targetDistance < 3) << "fighter " << i;
        EXPECT_EQ(DustyCells(), c.dusty);
    }
}

TEST_F(CrowdParticlesTest, AttacksJoinAndLeaveOnlyAtTheStartOfAnUpdate) {
    for (float x : {-1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 0.3f}) AddFighter({{x, 0, -1}});
    ASSERT_TRUE(StepUntil([&] { return !DustyCells().empty(); }));
    EXPECT_EQ(crowd->meleeAttacks.Count(), 6);

    // A unit handed out after one update's count and given back before the next is never tracked.
    Character* passing = nullptr;
    // The hook runs after the system's update, so the new attack is still waiting in addQueue when
    // the step returns.
    int hook = world.player->AddHook(engine::FramePhase::AfterUpdate, [&] {
        if (!passing)
            passing =
                LifetimePool::GetInstance<Character>(melee, nullptr, {0, 0, 0}, engine::Quaternion::identity);
    });
    world.Step();
    world.player->RemoveHook(hook);
    ASSERT_NE(passing, nullptr);
    ASSERT_TRUE(passing->GetAbility<MeleeAttackAbility>()->IsLifetimeInitialized());
    EXPECT_EQ(crowd->meleeAttacks.Count(), 6);
    EXPECT_EQ(crowd->addQueue.size(), 1u);
    LifetimePool::RestoreInstance(passing);
    // The queued id is not in the lists and is passed over; the queued join is skipped because its
    // attack is no longer initialized.
    world.Step();
    EXPECT_EQ(crowd->meleeAttacks.Count(), 6);
    EXPECT_TRUE(crowd->addQueue.empty());
    EXPECT_TRUE(crowd->removeQueue.empty());

    // A fighter going back to the pool leaves the count, and the dust stops.
    LifetimePool::RestoreInstance(fighters.front());
    // The removal is queued by now, but the lists do not change until the next update.
    EXPECT_EQ(crowd->meleeAttacks.Count(), 6);
    world.Step();
    EXPECT_EQ(crowd->meleeAttacks.Count(), 5);
    EXPECT_EQ(crowd->attackIndexes.Length(), 5);
    EXPECT_EQ(crowd->attackStates.Length(), 5);
    // Removal moves the last entry into the gap, so this checks that the slots moved together with
    // their attacks.
    for (int i = 0; i < crowd->meleeAttacks.Count(); ++i)
        EXPECT_EQ(crowd->attackIndexes[i], crowd->meleeAttacks[i]->Unit()->ID.value);
    ASSERT_TRUE(StepUntil([&] { return DustyCells().empty(); }));

    // Destroying the system mid-count releases every container it made: its three own and the four of
    // the pending count.
    world.Step();
    size_t liveBefore = engine::NativeLeakCheck::liveCount();
    // Without a pending job there would be just the system's own containers to release.
    ASSERT_TRUE(crowd->IsScheduled());
    engine::Destroy(&crowd->gameObject());
    world.Step();
    if (engine::NativeLeakCheck::enabled()) {
        // The system's own are emissionRate, attackIndexes and attackStates. The count adds
        // changedCells, concentrationPositions, characterPositions and existingCharacters; its
        // views of the system's containers are not counted twice.
        EXPECT_EQ(liveBefore - engine::NativeLeakCheck::liveCount(), 7u);
    }
}

}  // namespace
}  // namespace Tovarin::combat_test
