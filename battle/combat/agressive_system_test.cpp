/*
 * Checks the target search at two levels. Most tests build units through the world fixture, step
 * frames and look at the targets the attackers end up with; since a search is scheduled in one
 * update and applied in the next, they usually step two frames. The others fill a FindAgressiveJob
 * by hand and call Prepare before scheduling, as the system does. A plain reference search gives
 * the expected answers for random fields, and the executors are compared on equal input.
 */
#include "battle/combat/agressive_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "battle/testing/register_battle_testing_types.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/battle_world_test_fixture.h"
#include "engine/core/log.h"
#include "engine/math/random.h"

namespace Tovarin::battle_test {
namespace {

using engine::Vector3;

class AgressiveSystemTest : public BattleWorldTest {
  protected:
    // The object stays inactive until the default sides are set, because Construct reads them to
    // give out the first bits.
    AgressiveSystemTest() {
        RegisterBattleTestingTypes();
        engine::GameObject* object = engine::GameObject::Create("AgressiveSystem");
        object->SetActive(false);
        system = object->AddComponent<AgressiveSystem>();
        system->defaultAgressableGroups = {enemySide};
        object->SetActive(true);
    }

    // A character with an attack on a child object; registers on the next frame.
    StandInAttack* MakeAttacker(Vector3 position, const CharactersGroupPtr& side,
                                std::vector<CharactersGroupPtr> targets,
                                const std::string& name = "attacker") {
        // Built inactive, so that side, attacked sides and the need for a target are in place
        // before the attacker registers; the system reads the sides just once, at registration.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->transform().set_position(position);
        object->AddComponent<Character>()->group = side;
        auto* attack =
            engine::GameObject::Create("attack", &object->transform())->AddComponent<StandInAttack>();
        attack->sides = std::move(targets);
        attack->needsTarget = true;
        object->SetActive(true);
        return attack;
    }
    // Steps one frame, so the attacker is registered before the test creates its other units and
    // its unit comes ahead of them among the candidates.
    StandInAttack* SpawnAttacker(Vector3 position, const CharactersGroupPtr& side,
                                 std::vector<CharactersGroupPtr> targets) {
        StandInAttack* attack = MakeAttacker(position, side, std::move(targets));
        player.Step(kFrame);
        return attack;
    }
    static Character* UnitOf(StandInAttack* attack) { return attack->Unit(); }

    AgressiveSystem* system = nullptr;
};

// The friend at distance 1 is closest, but its side is not in the attacker's mask, so the enemy at
// 3 wins over the one at 5.
TEST_F(AgressiveSystemTest, TheNearestHostileTargetArrivesAtTheNextUpdate) {
    Character* far = Make(Vector3(5, 0, 0), enemySide, -1, "far");
    Character* near = Make(Vector3(0, 0, 3), enemySide, -1, "near");
    Make(Vector3(0, 0, 1), playerSide, -1, "friend");
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.Step(kFrame);  // registered, searched
    // The first step only starts the search; its result waits for the next update.
    EXPECT_EQ(attack->AgroTarget(), nullptr);
    EXPECT_TRUE(system->IsScheduled());
    player.Step(kFrame);
    EXPECT_EQ(attack->AgroTarget(), near);
    EXPECT_EQ(system->AttackersOf(near), std::vector<IAgressiveAbility*>{attack});
    EXPECT_TRUE(system->AttackersOf(far).empty());
}

TEST_F(AgressiveSystemTest, ARegistrationOrRemovalHandsOutAPendingSearchAtOnce) {
    Character* enemy = Make(Vector3(1, 0, 0), enemySide);
    Character* bystander = Make(Vector3(9, 0, 9), playerSide);
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.Step(kFrame);
    ASSERT_EQ(attack->AgroTarget(), nullptr);
    // Releasing a unit that has nothing to do with the pair still runs Complete, which hands out
    // the waiting result. Nothing schedules a new search until the next update, hence the check
    // that none is pending.
    bystander->Release();
    EXPECT_EQ(attack->AgroTarget(), enemy);
    EXPECT_FALSE(system->IsScheduled());
}

// Candidates are the attacker's unit, then "nearest" at 0.5, then "second" and "third", both at
// distance 1, so removing "nearest" leaves a tie that list order alone decides.
TEST_F(AgressiveSystemTest, EqualGroundDistancesGoToTheEarlierCandidate) {
    StandInAttack* attack = SpawnAttacker(Vector3::zero, playerSide, {enemySide});
    Character* nearest = Make(Vector3(0, 0, 0.5f), enemySide, -1, "nearest");
    Character* second = Make(Vector3(1, 0, 0), enemySide, -1, "second");
    Character* third = Make(Vector3(-1, 0, 0), enemySide, -1, "third");
    player.Step(kFrame);
    player.Step(kFrame);
    ASSERT_EQ(attack->AgroTarget(), nearest);

    // Swap-back removal puts the last candidate into the hole, ahead of the tied "second".
    nearest->Release();
    // The release clears the target at once; a replacement takes two more frames.
    EXPECT_EQ(attack->AgroTarget(), nullptr);
    player.Step(kFrame);
    player.Step(kFrame);
    EXPECT_EQ(attack->AgroTarget(), third);

    // "third" sat in the hole, so its removal moves "second" there, and "fourth" is appended
    // behind it. Both are at distance 1 and the earlier one wins.
    third->Release();
    Character* fourth = Make(Vector3(0, 0, 1), enemySide, -1, "fourth");
    player.Step(kFrame);
    player.Step(kFrame);
    EXPECT_EQ(attack->AgroTarget(), second);  // registered before "fourth"
    EXPECT_NE(attack->AgroTarget(), fourth);
}

TEST_F(AgressiveSystemTest, HeightIsIgnored) {
    Character* above = Make(Vector3(1, 5, 0), enemySide, -1, "above");
    Make(Vector3(0, 0, 2), enemySide, -1, "level");
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.StepFrames(2, kFrame);
    EXPECT_EQ(attack->AgroTarget(), above);
}

TEST_F(AgressiveSystemTest, ATargetThatLeavesReleasesAllItsAttackersAtOnce) {
    Character* target = Make(Vector3(0, 0, 0), enemySide, -1, "target");
    Character* reserve = Make(Vector3(0, 0, 10), enemySide, -1, "reserve");
    std::vector<StandInAttack*> attackers;
    // The attackers stand at (0, 0, -1), (1, 0, -1) and (2, 0, -1), at most about 2.24 from the
    // target and at least 11 from the reserve, so all three pick the target.
    for (int i = 0; i < 3; ++i) attackers.push_back(MakeAttacker(Vector3(i, 0, -1), playerSide, {enemySide}));
    player.StepFrames(2, kFrame);
    for (StandInAttack* a : attackers) ASSERT_EQ(a->AgroTarget(), target);
    EXPECT_EQ(system->AttackersOf(target).size(), 3u);

    target->Release();
    // No frame is stepped between the release and this check: clearing the targets is part of the
    // removal, not of the next search.
    for (StandInAttack* a : attackers) EXPECT_EQ(a->AgroTarget(), nullptr);
    EXPECT_TRUE(system->AttackersOf(target).empty());
    player.StepFrames(2, kFrame);
    for (StandInAttack* a : attackers) EXPECT_EQ(a->AgroTarget(), reserve);
}

TEST_F(AgressiveSystemTest, AnOldTargetLeavingDoesNotClearTheNewOne) {
    Character* first = Make(Vector3(1, 0, 0), enemySide, -1, "first");
    Character* second = Make(Vector3(3, 0, 0), enemySide, -1, "second");
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.StepFrames(2, kFrame);
    ASSERT_EQ(attack->AgroTarget(), first);
    // Each registered character owns one entry, even with nobody on it, so the number of entries
    // equals the number of characters and does not grow when an attacker switches.
    int entries = system->AggressivePairsCount();
    EXPECT_EQ(entries, system->CharactersCount());

    // The attacker still needs a target, so the next search compares 9 with 3 and switches to
    // "second". RecordPair then takes it off the entry of "first".
    first->SetPosition(Vector3(9, 0, 0));  // walks away: "second" is nearer now
    player.StepFrames(2, kFrame);
    ASSERT_EQ(attack->AgroTarget(), second);
    EXPECT_TRUE(system->AttackersOf(first).empty());
    EXPECT_EQ(system->AttackersOf(second), std::vector<IAgressiveAbility*>{attack});
    EXPECT_EQ(system->AggressivePairsCount(), entries);

    // The attacker is no longer listed under "first", so the removal drops that entry and leaves
    // the new target alone.
    first->Release();
    EXPECT_EQ(attack->AgroTarget(), second);
    EXPECT_EQ(system->AggressivePairsCount(), entries - 1);
}

TEST_F(AgressiveSystemTest, ADirectlyGivenTargetIsRecordedAndReleased) {
    StandInAttack* attack = SpawnAttacker(Vector3::zero, playerSide, {enemySide});
    attack->needsTarget = false;
    // SetAgressorTarget creates the entry for this target before it registers. Its later
    // registration has to keep that entry, or the final release would miss the attacker.
    Character* target = Make(Vector3(4, 0, 0), enemySide, -1, "charged");  // not registered yet
    attack->SetAgroTarget(target);
    system->SetAgressorTarget(attack, target);
    EXPECT_EQ(system->AttackersOf(target), std::vector<IAgressiveAbility*>{attack});

    // At distance 1 this unit would beat the given target at 4 if the attacker were searched for.
    Make(Vector3(1, 0, 0), enemySide, -1, "nearer");
    player.StepFrames(3, kFrame);
    EXPECT_EQ(attack->AgroTarget(), target);  // not searched while it needs no target
    EXPECT_EQ(system->AttackersOf(target), std::vector<IAgressiveAbility*>{attack});

    target->Release();
    EXPECT_EQ(attack->AgroTarget(), nullptr);
}

TEST_F(AgressiveSystemTest, AnAttackerThatLeavesIsTakenOffItsTargetsEntry) {
    Character* target = Make(Vector3(1, 0, 0), enemySide);
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.StepFrames(2, kFrame);
    ASSERT_EQ(attack->AgroTarget(), target);
    // Releasing the unit also takes out the attack on its child object, which empties both the
    // attacker list and the target's entry.
    UnitOf(attack)->Release();
    EXPECT_TRUE(system->AttackersOf(target).empty());
    EXPECT_EQ(system->NpcsCount(), 0);
    EXPECT_EQ(system->NpcDatas().Length(), 0);
    target->Release();  // nothing left to release
    EXPECT_EQ(system->CharactersCount(), 0);
    EXPECT_EQ(system->AggressivePairsCount(), 0);
}

// The list begins with the default enemy side. Neutral and player sides follow as units carrying
// them register, which gives bits 0, 1 and 2.
TEST_F(AgressiveSystemTest, SidesGetBitsInTheOrderTheyAreSeen) {
    CharactersGroupPtr neutral = MakeGroup("Neutral");
    world->allGroups.push_back(neutral);
    // Empty own list: the default sides (the enemy), not the nearer neutral or own unit.
    Make(Vector3(0, 0, 0.5f), neutral, -1, "neutral");
    Make(Vector3(0, 0, -0.5f), playerSide, -1, "friend");
    Character* enemy = Make(Vector3(3, 0, 0), enemySide, -1, "enemy");
    StandInAttack* byDefault = MakeAttacker(Vector3::zero, playerSide, {});
    // Stands 0.25 from the neutral unit and about 3 from the enemy, and attacks both sides, so it
    // takes the neutral one.
    StandInAttack* hunter = MakeAttacker(Vector3(0, 0, 0.25f), playerSide, {neutral, enemySide});
    player.StepFrames(2, kFrame);
    EXPECT_EQ(byDefault->AgroTarget(), enemy);
    EXPECT_EQ(hunter->AgroTarget()->name(), "neutral");

    const auto& groups = system->CharactersGroups();
    ASSERT_EQ(groups.Length(), 3);
    EXPECT_TRUE(groups[0] == *enemySide);  // known from the start
    EXPECT_TRUE(groups[1] == *neutral);    // first seen on the neutral unit
    EXPECT_TRUE(groups[2] == *playerSide);
    std::map<int, int> masks;
    // Keyed by the attacker's slot, so the check does not depend on the order in which the
    // attackers registered.
    for (const auto& data : system->NpcDatas()) masks[data.characterIndex] = data.groupsMask;
    // The default mask has bit 0 alone; the hunter's two sides, bits 1 and 0, add up to 3 whatever
    // their order in its list.
    EXPECT_EQ(masks[UnitOf(byDefault)->ID.value], 0b001);
    EXPECT_EQ(masks[UnitOf(hunter)->ID.value], 0b011);
}

TEST_F(AgressiveSystemTest, AnAttackerThatNeedsNoTargetKeepsItsOwn) {
    Character* enemy = Make(Vector3(2, 0, 0), enemySide);
    StandInAttack* idle = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    idle->needsTarget = false;
    player.StepFrames(3, kFrame);
    EXPECT_EQ(idle->AgroTarget(), nullptr);
    EXPECT_EQ(idle->targetSets, 0);
    // The need for a target is read again at each scheduling, so the change works without
    // registering anew: one frame searches, the next hands out.
    idle->needsTarget = true;
    player.StepFrames(2, kFrame);
    EXPECT_EQ(idle->AgroTarget(), enemy);
}

// A search without a match yields -1, which Complete skips, so the attacker is not called, not
// even with an empty target.
TEST_F(AgressiveSystemTest, NoHostileCharacterLeavesTheTargetAlone) {
    Make(Vector3(1, 0, 0), playerSide);
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.StepFrames(3, kFrame);
    EXPECT_EQ(attack->targetSets, 0);
}

TEST_F(AgressiveSystemTest, ACharacterWithoutASlotIsLoggedByName) {
    engine::CapturingLogSink sink;
    Character* early = Make(Vector3::zero, enemySide, -1, "early");  // not initialized: no slot
    system->OnInitialized(early);
    // The id is already known, so the second call returns before the slot check and logs no second
    // error.
    system->OnInitialized(early);  // listed once
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error), std::vector<std::string>{"early"});
    EXPECT_EQ(system->CharactersCount(), 1);
}

TEST_F(AgressiveSystemTest, SerialAndParallelSearchesGiveTheSameTargets) {
    // Plays one scenario under the given executor. Both runs use the same seed and release all
    // their units at the end, so they start alike and their results can be compared.
    auto run = [&](engine::JobExecutor executor) {
        engine::Jobs::SetExecutor(executor);
        engine::Random random(7);
        std::vector<StandInAttack*> attackers;
        std::map<Character*, int> order;
        for (int i = 0; i < 200; ++i) {
            bool mine = i % 2 == 0;
            // Positions on a coarse grid, so many distances tie.
            Vector3 at(static_cast<float>(random.Range(0, 12)), static_cast<float>(random.Range(0, 3)),
                       static_cast<float>(random.Range(0, 12)));
            StandInAttack* a =
                MakeAttacker(at, mine ? playerSide : enemySide, {mine ? enemySide : playerSide});
            attackers.push_back(a);
        }
        player.Step(kFrame);
        // The two runs create different objects, so targets are compared by creation index and not
        // by pointer.
        for (size_t i = 0; i < attackers.size(); ++i) order[UnitOf(attackers[i])] = static_cast<int>(i);
        player.Step(kFrame);
        // Half of them leave; the rest search again.
        for (size_t i = 0; i < attackers.size(); i += 4) UnitOf(attackers[i])->Release();
        player.StepFrames(2, kFrame);
        std::vector<int> targets;
        for (size_t i = 0; i < attackers.size(); ++i) {
            if (i % 4 == 0) continue;
            Character* target = attackers[i]->AgroTarget();
            targets.push_back(target ? order[target] : -1);
        }
        // Releases the units that remain, so the next run does not find them as candidates.
        for (size_t i = 0; i < attackers.size(); ++i)
            if (i % 4 != 0) UnitOf(attackers[i])->Release();
        return targets;
    };
    std::vector<int> serial = run(engine::JobExecutor::Serial);
    std::vector<int> parallel = run(engine::JobExecutor::Parallel);
    EXPECT_EQ(serial, parallel);
    // Both sides still have units after the removals, so each remaining attacker must have found a
    // target.
    EXPECT_EQ(std::count(serial.begin(), serial.end(), -1), 0);
}

TEST_F(AgressiveSystemTest, TheSearchJobPicksTheNearestLiveHostileCandidate) {
    // Candidates 0 (slot 0, own side), 1 (slot 3, freed), 2 (slot 1) and 3 (slot 2); attackers in slot 0
    // (needing a target, not needing one, attacking side bit 2) and in the freed slot 3.
    using Job = AgressiveSystem::FindAgressiveJob;
    auto a = engine::Allocator::TempJob;
    Job job;
    job.positions =
        engine::NativeArray<Vector3>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.5f, 0, 0}}, a);
    // Slot 3 is left out of the loop below and stays false, which makes it the freed slot.
    job.existingCharacters = engine::NativeArray<bool>(4, a);
    for (int i : {0, 1, 2}) job.existingCharacters[i] = true;
    // Each pair is a slot and a side mask. Candidate 1 would win at distance 0.5 if its slot were
    // live; candidates 2 and 3 are both at distance 1.
    job.characterDatas = engine::NativeArray<AgressiveSystem::CharacterData>(
        std::vector<AgressiveSystem::CharacterData>{{0, 1}, {3, 2}, {1, 2}, {2, 2}}, a);
    // In order: a normal attacker of mask 2, one that needs no target, one in the freed slot, and
    // one whose mask 4 matches no candidate. Only the first can get a result.
    job.npcDatas = engine::NativeArray<AgressiveSystem::NPCData>(
        std::vector<AgressiveSystem::NPCData>{{true, 0, 2}, {false, 0, 2}, {true, 3, 2}, {true, 0, 4}}, a);
    job.agressiveTargets = engine::NativeArray<int>(4, a);
    job.Prepare(a);
    engine::Jobs::ScheduleParallel(4, 16, job).Complete();
    // Slot 3 is not live: the tie between slots 1 and 2 goes to candidate 2 (slot 1).
    EXPECT_EQ(job.agressiveTargets.ToVector(), (std::vector<int>{2, -1, -1, -1}));
    // Leaves characterDatas and npcDatas alone, since in the system they are views of its lists;
    // here the test made them and disposes them itself.
    job.ReleaseCopies();
    job.characterDatas.Dispose();
    job.npcDatas.Dispose();
}

TEST_F(AgressiveSystemTest, EqualDistancesOfDifferentSquaresStillGoToTheEarlierCandidate) {
    // From the origin, (1, 0, z) for z one and two steps above 1 + 2^-22 have different squared distances
    // but the same distance: the earlier candidate wins although its square is larger.
    float z = std::nextafter(std::nextafter(1.0f, 2.0f), 2.0f);
    float zNearer = z;
    float zFarther = std::nextafter(z, 2.0f);
    // These two conditions make the case worth testing: the squares differ, yet their roots round
    // to the same float.
    ASSERT_NE(1 + zNearer * zNearer, 1 + zFarther * zFarther);
    ASSERT_EQ(std::sqrt(1 + zNearer * zNearer), std::sqrt(1 + zFarther * zFarther));

    // Becomes entry 0 of its side, with "later" as entry 7. A search that simply kept the smallest
    // square would return "later".
    Character* earlier = Make(Vector3(1, 0, zFarther), enemySide, -1, "earlier");
    for (int i = 0; i < 6; ++i)
        Make(Vector3(5, 0, 5), enemySide, -1, "padding");  // past the first four lanes
    Make(Vector3(1, 0, zNearer), enemySide, -1, "later");
    StandInAttack* attack = MakeAttacker(Vector3::zero, playerSide, {enemySide});
    player.StepFrames(2, kFrame);
    EXPECT_EQ(attack->AgroTarget(), earlier);
}

TEST_F(AgressiveSystemTest, TheSystemsLeaveNoNativeContainerBehind) {
    if (!engine::NativeLeakCheck::enabled()) GTEST_SKIP() << "containers are counted in debug builds only";
    // Taken before any unit exists, so it counts the long-lived lists but no search copies yet.
    size_t before = engine::NativeLeakCheck::liveCount();  // includes the two systems' own lists
    std::vector<StandInAttack*> attackers;
    // Neighbours are on opposite sides and attack each other's side, so there is a target for each
    // of the 20.
    for (int i = 0; i < 20; ++i)
        attackers.push_back(
            MakeAttacker(Vector3(i, 0, 0), i % 2 ? playerSide : enemySide, {i % 2 ? enemySide : playerSide}));
    player.StepFrames(3, kFrame);
    ASSERT_NE(attackers.back()->AgroTarget(), nullptr);
    EXPECT_GT(engine::NativeLeakCheck::liveCount(), before);  // the pending search's copies
    // Destroyed while a search is still pending: Destroy has to wait for the job and release its
    // copies along with the system's three lists.
    engine::Destroy(&system->gameObject());
    engine::Destroy(&world->gameObject());
    player.Step(kFrame);
    EXPECT_EQ(engine::NativeLeakCheck::liveCount(),
              before - 12);  // the registry's nine lists, the search's three
}

// The search exactly as the rule reads: every candidate in order, strict "<" on the ground distance.
std::vector<int> ReferenceSearch(const std::vector<AgressiveSystem::NPCData>& npcs,
                                 const std::vector<AgressiveSystem::CharacterData>& candidates,
                                 const std::vector<Vector3>& positions, const std::vector<char>& existing) {
    std::vector<int> result;
    for (const auto& npc : npcs) {
        int found = -1;
        if (npc.needsTarget && existing[npc.characterIndex]) {
            // Starting at infinity lets the first hostile live candidate win at any finite
            // distance.
            float best = std::numeric_limits<float>::infinity();
            for (size_t k = 0; k < candidates.size(); ++k) {
                if (!existing[candidates[k].characterIndex] ||
                    (npc.groupsMask & candidates[k].groupsMask) == 0)
                    continue;
                Vector3 offset = positions[npc.characterIndex] - positions[candidates[k].characterIndex];
                // Dropping the height makes this the ground distance that the job computes from x
                // and z.
                offset.y = 0;
                // Compares rounded distances, not squares, and a tie keeps the earlier candidate;
                // the job reproduces this with its limit.
                if (offset.magnitude() < best) {
                    best = offset.magnitude();
                    found = static_cast<int>(k);
                }
            }
        }
        result.push_back(found);
    }
    return result;
}

TEST_F(AgressiveSystemTest, TheSearchJobAgreesWithTheRuleOnCrowdedTiedFields) {
    engine::Random random(2024);
    for (int round = 0; round < 20; ++round) {
        // Adds the round number to a failure message, so a failing field can be found again with
        // the fixed seed.
        SCOPED_TRACE(round);
        int slots = random.Range(1, 120);
        std::vector<Vector3> positions;
        std::vector<char> existing;
        for (int i = 0; i < slots; ++i) {
            // A coarse grid makes exact ties; a few steps of the last bit make equal roots of unequal
            // squares.
            float x = static_cast<float>(random.Range(-4, 5));
            float z = static_cast<float>(random.Range(-4, 5));
            for (int step = random.Range(0, 4); step > 0; --step) z = std::nextafter(z, 100.0f);
            positions.emplace_back(x, static_cast<float>(random.Range(0, 3)), z);
            // Some slots are not live, which tests the job's filter both for candidates and for
            // attackers.
            existing.push_back(random.Range(0, 5) != 0);
        }
        std::vector<AgressiveSystem::CharacterData> candidates;
        std::vector<AgressiveSystem::NPCData> npcs;
        for (int i = 0; i < slots; ++i) {
            int side = random.Range(-1, 3);  // -1: no side
            // Candidate i and attacker i share slot i. A live attacker whose mask includes its own
            // side therefore has a smallest distance of 0, the lower end of the limit calculation.
            candidates.push_back({i, side < 0 ? 0 : 1 << side});
            npcs.push_back({random.Range(0, 4) != 0, i, random.Range(0, 8)});
        }
        // Computed once per round and compared with both executors, so an error they have in
        // common would show as well.
        std::vector<int> expected = ReferenceSearch(npcs, candidates, positions, existing);

        for (engine::JobExecutor executor : {engine::JobExecutor::Serial, engine::JobExecutor::Parallel}) {
            engine::Jobs::SetExecutor(executor);
            auto a = engine::Allocator::TempJob;
            // A new job for each executor, because ReleaseCopies and the two Dispose calls below
            // free its arrays at the end of the pass.
            AgressiveSystem::FindAgressiveJob job;
            job.npcDatas = engine::NativeArray<AgressiveSystem::NPCData>(npcs, a);
            job.characterDatas = engine::NativeArray<AgressiveSystem::CharacterData>(candidates, a);
            job.positions = engine::NativeArray<Vector3>(positions, a);
            job.existingCharacters = engine::NativeArray<bool>(slots, a);
            for (int i = 0; i < slots; ++i) job.existingCharacters[i] = existing[i] != 0;
            job.agressiveTargets = engine::NativeArray<int>(slots, a);
            job.Prepare(a);
            // Uses the system's own batch size, so fields with more than 16 attackers span several
            // batches.
            engine::Jobs::ScheduleParallel(slots, AgressiveSystem::kBatchSize, job).Complete();
            EXPECT_EQ(job.agressiveTargets.ToVector(), expected);
            job.ReleaseCopies();
            job.npcDatas.Dispose();
            job.characterDatas.Dispose();
        }
    }
}

}  // namespace
}  // namespace Tovarin::battle_test
