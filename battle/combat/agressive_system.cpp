/*
 * Finds the nearest hostile character for attackers that need one, and remembers who is on whom.
 * An update first applies the pending search (Complete), then copies positions, sorts candidates
 * by side and starts the next search (Schedule). The job reads the system's own lists while it
 * runs, so the registration and removal handlers call Complete before they touch them. The
 * parallel lists share indexes and shrink by swap-back, which is why search results are turned
 * into pointers and ids before any target is handed out.
 */
#include "battle/combat/agressive_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <experimental/simd>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

#include "battle/world/character_system.h"
#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

namespace {

constexpr auto kJobAllocator = engine::Allocator::TempJob;

// Bit numbers wrap at 32; a shift of 32 or more would be undefined.
int BitMask(int bit) {
    // Side 33 gives 1u << 1 = 2, the same mask as side 1. Shifting an unsigned value keeps bit 31
    // usable too.
    return static_cast<int>(1u << (static_cast<unsigned>(bit) % 32u));
}

// The check lets ReleaseCopies and Destroy run on containers that were not allocated yet, for
// example when an exception came early.
void DisposeIfCreated(auto& container) {
    if (container.IsCreated()) container.Dispose();
}

// ---- the search ----

namespace stdx = std::experimental;
using Floats = stdx::native_simd<float>;
constexpr int kLanes = static_cast<int>(Floats::size());
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The squared ground distances are computed the same way in both passes, so they agree bit for bit.
float MinSquared(const float* xs, const float* zs, int count, float fromX, float fromZ, float best) {
    auto squaredAt = [&](int i) {
        Floats dx = Floats(xs + i, stdx::element_aligned) - fromX;
        Floats dz = Floats(zs + i, stdx::element_aligned) - fromZ;
        return dx * dx + dz * dz;
    };
    // Two running minimums, so one comparison need not wait for the other; the minimum of a set does
    // not depend on the order it is taken in. "<" never takes a NaN.
    int i = 0;
    // Both minimums start from the best of the sides searched before, so a side that is farther
    // away leaves the result as it was.
    Floats even(best);
    Floats odd(best);
    // With four lanes and 13 entries, this loop takes entries 0 to 7, the next one 8 to 11 and the
    // scalar tail entry 12.
    for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
        Floats first = squaredAt(i);
        Floats second = squaredAt(i + kLanes);
        stdx::where(first < even, even) = first;
        stdx::where(second < odd, odd) = second;
    }
    for (; i + kLanes <= count; i += kLanes) {
        Floats squared = squaredAt(i);
        stdx::where(squared < even, even) = squared;
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        if (even[lane] < best) best = even[lane];
        if (odd[lane] < best) best = odd[lane];
    }
    for (; i < count; ++i) {
        float dx = xs[i] - fromX;
        float dz = zs[i] - fromZ;
        float squared = dx * dx + dz * dz;
        if (squared < best) best = squared;
    }
    return best;
}

// The first entry whose squared distance is at most `limit`, or -1.
int FirstWithin(const float* xs, const float* zs, int count, float fromX, float fromZ, float limit) {
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Floats dx = Floats(xs + i, stdx::element_aligned) - fromX;
        Floats dz = Floats(zs + i, stdx::element_aligned) - fromZ;
        auto hit = dx * dx + dz * dz <= limit;
        // The lowest set lane is the earliest entry of the block, and blocks are read in order, so
        // the result is the first match of the whole range.
        if (stdx::any_of(hit)) return i + stdx::find_first_set(hit);
    }
    // The tail starts at the same entry as in MinSquared (count rounded down to a multiple of
    // kLanes), so an entry is computed with lanes in both passes or without them in both.
    for (; i < count; ++i) {
        float dx = xs[i] - fromX;
        float dz = zs[i] - fromZ;
        if (dx * dx + dz * dz <= limit) return i;
    }
    return -1;
}

// The largest square whose root is the same float as the root of `squared`: every square from the
// smallest one up to this gives the same (smallest) distance, which the candidate order then decides.
float LargestSquareOfSameRoot(float squared) {
    float root = std::sqrt(squared);
    float limit = squared;
    // Steps one float at a time until the root changes. From 1 the next float, 1 + 2^-23, still
    // has root 1, but 1 + 2^-22 rounds to a larger root, so the limit is 1 + 2^-23. From 0 the
    // first step already changes the root and 0 is returned.
    for (;;) {
        float next = std::nextafter(limit, kInfinity);
        if (std::sqrt(next) != root) return limit;
        limit = next;
    }
}

}  // namespace

// A counting sort in two passes: count the live candidates per bit, sum the counts into start
// positions, then fill. Two candidates of bit 0 and three of bit 2 give the starts 0, 2, 2, 5, and
// 5 from there on.
void AgressiveSystem::FindAgressiveJob::Prepare(engine::Allocator allocator) {
    std::span<const bool> existing = existingCharacters.AsSpan();
    std::span<const CharacterData> candidates = characterDatas.AsSpan();
    // Slot -1, which a character without a slot carries, and slots past the end count as not live,
    // so positions is not read with them.
    auto live = [&](int slot) {
        return slot >= 0 && static_cast<size_t>(slot) < existing.size() && existing[slot];
    };
    // A candidate carries exactly one bit (its side) or none.
    auto bitOf = [](int mask) { return mask == 0 ? -1 : std::countr_zero(static_cast<unsigned>(mask)); };

    // One entry more than there are bits, so the last one holds the total and bit 31 has an end as
    // well. Counting needs this array to begin at zero; the three below are fully overwritten and
    // skip the clearing.
    bitStarts = engine::NativeArray<int>(kBits + 1, allocator);
    std::span<int> starts = bitStarts.AsSpan();
    for (const CharacterData& candidate : candidates)
        if (int bit = bitOf(candidate.groupsMask); bit >= 0 && live(candidate.characterIndex))
            ++starts[bit + 1];
    for (int bit = 0; bit < kBits; ++bit) starts[bit + 1] += starts[bit];

    int count = starts[kBits];
    candidateX =
        engine::NativeArray<float>(count, allocator, engine::NativeArrayOptions::UninitializedMemory);
    candidateZ =
        engine::NativeArray<float>(count, allocator, engine::NativeArrayOptions::UninitializedMemory);
    candidateIndexes =
        engine::NativeArray<int>(count, allocator, engine::NativeArrayOptions::UninitializedMemory);
    // Write cursors, one per bit. They are a copy because the fill loop advances them while
    // bitStarts must keep the ranges for Execute.
    std::vector<int> next(starts.begin(), starts.end() - 1);
    std::span<const engine::Vector3> at = positions.AsSpan();
    // Must apply the same test as the counting loop, or entries would stay unwritten or spill into
    // the next side. Going through the candidates in order keeps each side's entries in candidate
    // order, which ties rely on.
    for (size_t k = 0; k < candidates.size(); ++k) {
        int bit = bitOf(candidates[k].groupsMask);
        if (bit < 0 || !live(candidates[k].characterIndex)) continue;
        int entry = next[bit]++;
        candidateX[entry] = at[candidates[k].characterIndex].x;
        candidateZ[entry] = at[candidates[k].characterIndex].z;
        candidateIndexes[entry] = static_cast<int>(k);
    }
}

void AgressiveSystem::FindAgressiveJob::Execute(int index) {
    // Written before anything else, so each early return below leaves "no target" for this
    // attacker.
    agressiveTargets[index] = -1;
    if (!bitStarts.IsCreated()) throw std::logic_error("FindAgressiveJob: Prepare was not called");
    const NPCData npc = npcDatas[index];
    std::span<const bool> existing = existingCharacters.AsSpan();
    int slot = npc.characterIndex;
    bool live = slot >= 0 && static_cast<size_t>(slot) < existing.size() && existing[slot];
    if (!npc.needsTarget || !live || characterDatas.Length() == 0) return;

    engine::Vector3 from = positions[slot];  // ground plane: height is never read
    std::span<const int> starts = bitStarts.AsSpan();
    const float* xs = candidateX.begin();
    const float* zs = candidateZ.begin();
    unsigned mask = static_cast<unsigned>(npc.groupsMask);

    float best = kInfinity;
    // bits &= bits - 1 clears the lowest set bit, so a mask of 0b110 visits side 1, then side 2.
    for (unsigned bits = mask; bits; bits &= bits - 1) {
        int bit = std::countr_zero(bits);
        best = MinSquared(xs + starts[bit], zs + starts[bit], starts[bit + 1] - starts[bit], from.x, from.z,
                          best);
    }
    // Still infinite when no attacked side has a live candidate.
    if (!(best < kInfinity)) return;

    // The smallest distance and the earliest candidate at exactly that distance.
    float limit = LargestSquareOfSameRoot(best);
    // Each side offers its earliest entry within the limit and the smallest candidate index wins:
    // hits at candidates 7 and 3 give 3. The limit is not below best, so the side that gave best
    // has a hit and this start value gets replaced.
    int found = std::numeric_limits<int>::max();
    for (unsigned bits = mask; bits; bits &= bits - 1) {
        int bit = std::countr_zero(bits);
        int entry = FirstWithin(xs + starts[bit], zs + starts[bit], starts[bit + 1] - starts[bit], from.x,
                                from.z, limit);
        if (entry >= 0) found = std::min(found, candidateIndexes[starts[bit] + entry]);
    }
    agressiveTargets[index] = found;
}

void AgressiveSystem::FindAgressiveJob::ReleaseCopies() {
    DisposeIfCreated(agressiveTargets);
    DisposeIfCreated(candidateIndexes);
    DisposeIfCreated(bitStarts);
    DisposeIfCreated(positions);
    DisposeIfCreated(existingCharacters);
    DisposeIfCreated(candidateX);
    DisposeIfCreated(candidateZ);
}

// ---- lifecycle ----

void AgressiveSystem::Construct() {
    LifetimeBehaviour::Construct();
    charactersGroups = engine::NativeList<CharactersGroupID>(engine::Allocator::Persistent);
    characterDatas = engine::NativeList<CharacterData>(engine::Allocator::Persistent);
    npcDatas = engine::NativeList<NPCData>(engine::Allocator::Persistent);
    // The default sides go in first and so take the lowest bits; an empty entry uses up no bit.
    for (const CharactersGroupPtr& group : defaultAgressableGroups)
        if (group) charactersGroups.Add(CharactersGroupID(*group));
}

void AgressiveSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void AgressiveSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void AgressiveSystem::Destroy() {
    LifetimeBehaviour::Destroy();
    // The job reads characterDatas and npcDatas in place, so it has to finish before they are
    // disposed. Its results are dropped instead of being handed out during teardown.
    if (isScheduled) {
        jobHandle.Complete();
        isScheduled = false;
        job.ReleaseCopies();
    }
    DisposeIfCreated(charactersGroups);
    DisposeIfCreated(characterDatas);
    DisposeIfCreated(npcDatas);
}

// ---- sides ----

int AgressiveSystem::GroupBit(const CharactersGroup* group) {
    int id = group->GetInstanceID();
    for (int i = 0; i < charactersGroups.Length(); ++i)
        if (charactersGroups[i] == id) return i;
    charactersGroups.Add(CharactersGroupID(*group));
    return charactersGroups.Length() - 1;
}

// Looks sides up without adding them, so a default side that is not in charactersGroups
// contributes no bit. The first match counts, as in GroupBit.
int AgressiveSystem::DefaultMask() const {
    int mask = 0;
    for (const CharactersGroupPtr& group : defaultAgressableGroups) {
        if (!group) continue;
        for (int i = 0; i < charactersGroups.Length(); ++i)
            if (charactersGroups[i] == *group) {
                mask |= BitMask(i);
                break;
            }
    }
    return mask;
}

// ---- characters ----

void AgressiveSystem::OnInitialized(Character* character) {
    // Adding may move the list the running job reads, so the search is finished first.
    Complete();
    AddCharacter(character);
}

void AgressiveSystem::AddCharacter(Character* character) {
    if (!character) return;
    int id = character->GetInstanceID();
    // A unit can arrive through its own registration and through its attacker's, in either order;
    // the second arrival changes nothing.
    if (characterIndexById.count(id)) return;
    characterIndexById.emplace(id, static_cast<int>(agressableCharacters.size()));
    agressableCharacters.push_back(character);
    // Keeps an existing entry, so attackers recorded by SetAgressorTarget before the character
    // registered are not lost.
    aggressivePairs.try_emplace(id);
    // A character without a side carries no bit: nobody can target it.
    int mask = character->group ? BitMask(GroupBit(character->group.get())) : 0;
    // The character is still added after the error, which keeps characterDatas in step with
    // agressableCharacters. Prepare skips it because of its slot.
    if (character->ID.value == -1) engine::Log::Error(character->name());
    characterDatas.Add(CharacterData{character->ID.value, mask});
}

void AgressiveSystem::OnDisposed(Character* character) {
    // The pending search may hand out this very character; doing that first lets the release below
    // cover those attackers too.
    Complete();
    if (!character) return;
    int id = character->GetInstanceID();
    // Release every attacker currently on it, whether or not it was a registered candidate.
    if (auto entry = aggressivePairs.find(id); entry != aggressivePairs.end()) {
        // Moved out and erased before any attacker is called, because SetAgroTarget may call back
        // into this system and change the map.
        std::vector<IAgressiveAbility*> attackers = std::move(entry->second);
        aggressivePairs.erase(entry);
        for (IAgressiveAbility* attacker : attackers) {
            auto recorded = attackerTarget.find(attacker);
            if (recorded == attackerTarget.end() || recorded->second != id) continue;
            attackerTarget.erase(recorded);
            // One that was given another target by other means keeps it.
            if (attacker->AgroTarget() == character) attacker->SetAgroTarget(nullptr);
        }
    }
    auto found = characterIndexById.find(id);
    if (found == characterIndexById.end()) return;
    int index = found->second;
    characterIndexById.erase(found);
    // The last character fills the hole. Removing index 1 of 5 moves index 4 to 1 and updates its
    // map entry; RemoveAtSwapBack does the same to characterDatas, so indexes keep matching.
    int last = static_cast<int>(agressableCharacters.size()) - 1;
    if (index != last) {
        agressableCharacters[index] = agressableCharacters[last];
        characterIndexById[agressableCharacters[index]->GetInstanceID()] = index;
    }
    agressableCharacters.pop_back();
    characterDatas.RemoveAtSwapBack(index);
}

// ---- attackers ----

int AgressiveSystem::IndexOfNpc(const IAgressiveAbility* attacker) const {
    auto found = npcIndex.find(attacker);
    return found == npcIndex.end() ? -1 : found->second;
}

void AgressiveSystem::OnInitialized(IAgressiveAbility* attacker) {
    Complete();
    if (!attacker || IndexOfNpc(attacker) >= 0) return;
    Character* unit = attacker->Unit();
    if (!unit) {
        engine::Log::Error("An attacker without a unit cannot take targets");
        return;
    }
    // The unit's own side gets its bit here, before the sides the attacker is hostile to.
    AddCharacter(unit);
    npcIndex.emplace(attacker, static_cast<int>(npcs.size()));
    npcs.push_back(attacker);

    int mask = 0;
    const std::vector<CharactersGroupPtr>& sides = attacker->AgressableGroups();
    if (!sides.empty()) {
        for (const CharactersGroupPtr& side : sides)
            if (side) mask |= BitMask(GroupBit(side.get()));
    } else {
        mask = DefaultMask();
    }
    npcDatas.Add(NPCData{attacker->NeedsTarget(), unit->ID.value, mask});
}

void AgressiveSystem::OnDisposed(IAgressiveAbility* attacker) {
    // May still give this attacker a target, whose record ForgetAttacker then removes.
    Complete();
    int index = IndexOfNpc(attacker);
    if (index < 0) return;
    ForgetAttacker(attacker);
    npcIndex.erase(attacker);
    int last = static_cast<int>(npcs.size()) - 1;
    if (index != last) {
        npcs[index] = npcs[last];
        npcIndex[npcs[index]] = index;
    }
    npcs.pop_back();
    npcDatas.RemoveAtSwapBack(index);
    // Tells a Complete further up the call stack that its collected attackers may have left.
    ++npcRemovals;
}

// ---- target records ----

void AgressiveSystem::ForgetAttacker(IAgressiveAbility* attacker) {
    auto recorded = attackerTarget.find(attacker);
    if (recorded == attackerTarget.end()) return;
    // The entry can be gone already: OnDisposed erases it before it releases the attackers.
    if (auto entry = aggressivePairs.find(recorded->second); entry != aggressivePairs.end())
        std::erase(entry->second, attacker);
    attackerTarget.erase(recorded);
}

// Keeps aggressivePairs and attackerTarget mirrored: an attacker stands in the list of one target
// at most, and once in it.
void AgressiveSystem::RecordPair(IAgressiveAbility* attacker, Character* target) {
    int id = target->GetInstanceID();
    auto recorded = attackerTarget.find(attacker);
    if (recorded != attackerTarget.end()) {
        if (recorded->second == id) return;
        ForgetAttacker(attacker);
    }
    aggressivePairs[id].push_back(attacker);
    attackerTarget[attacker] = id;
}

void AgressiveSystem::SetAgressorTarget(IAgressiveAbility* attacker, Character* target) {
    if (!attacker || !target) return;
    // Results of an older search are applied first, so they cannot replace this record afterwards.
    Complete();
    RecordPair(attacker, target);
}

std::vector<IAgressiveAbility*> AgressiveSystem::AttackersOf(const Character* target) const {
    if (!target) return {};
    auto entry = aggressivePairs.find(target->GetInstanceID());
    return entry == aggressivePairs.end() ? std::vector<IAgressiveAbility*>{} : entry->second;
}

// ---- per frame ----

void AgressiveSystem::OnUpdate() {
    Complete();
    Schedule();
}

void AgressiveSystem::Schedule() {
    int count = static_cast<int>(npcs.size());
    // Only the need for a target is read anew; slot and mask stay as they were at registration.
    for (int i = 0; i < count; ++i) npcDatas[i].needsTarget = npcs[i]->NeedsTarget();

    job.agressiveTargets = engine::NativeArray<int>(count, kJobAllocator);
    // These two are views of the system's lists, not copies, so the lists must not change until
    // Complete has waited for the job.
    job.npcDatas = npcDatas.AsArray();
    job.characterDatas = characterDatas.AsArray();
    if (CharacterSystem* world = CharacterSystem::Instance()) {
        // Copied, so the world may move or free characters while the search runs.
        job.positions = world->previousPositions.ToArray(kJobAllocator);
        job.existingCharacters = world->existingCharacters.ToArray(kJobAllocator);
    } else {
        // Without a world no slot is live and every result is -1.
        job.positions = engine::NativeArray<engine::Vector3>(0, kJobAllocator);
        job.existingCharacters = engine::NativeArray<bool>(0, kJobAllocator);
    }
    job.Prepare(kJobAllocator);
    jobHandle = engine::Jobs::ScheduleParallel(count, kBatchSize, job);
    isScheduled = true;
}

void AgressiveSystem::Complete() {
    if (!isScheduled) return;
    // Cleared first, because the handlers called below can reach Complete again and must not apply
    // the same results twice.
    isScheduled = false;
    struct Assignment {
        IAgressiveAbility* attacker;
        Character* target;
        int targetId;
    };
    // Results are indexes into lists that a handler may reorder, so they are resolved to pointers
    // before the first handler runs. The id is kept as well, so that a target that has left can be
    // recognised without touching its pointer.
    std::vector<Assignment> assignments;
    try {
        jobHandle.Complete();
        for (int i = 0; i < job.agressiveTargets.Length(); ++i) {
            int k = job.agressiveTargets[i];
            if (k < 0) continue;
            Character* target = agressableCharacters[k];
            assignments.push_back(Assignment{npcs[i], target, target->GetInstanceID()});
        }
    } catch (...) {
        job.ReleaseCopies();
        throw;
    }
    job.ReleaseCopies();

    // A target handler may register or dispose units; skip pairs whose members left meanwhile.
    const size_t removalsBefore = npcRemovals;
    for (const Assignment& a : assignments) {
        if (npcRemovals != removalsBefore && IndexOfNpc(a.attacker) < 0) continue;
        if (!characterIndexById.count(a.targetId)) continue;
        a.attacker->SetAgroTarget(a.target);
        RecordPair(a.attacker, a.target);
    }
}

}  // namespace Tovarin
