/*
 * Keeps a defence debuff on enemies near its unit by alternating two halves: one call snapshots
 * the world and schedules a job that finds who entered or left, the next completes it and changes
 * modifiers and markers. The job writes straight into the ability's list of counted slots, so that
 * list may be touched only once the job is complete. The list holds everyone in reach, whatever
 * their side; sides are sorted out when the results are applied. Every way out of use finishes a
 * pending job first.
 */
#include "battle/auras/hydra_ability.h"

#include <algorithm>

#include "battle/auras/near_slots.h"
#include "battle/combat/health_ability.h"
#include "battle/world/character_system.h"
#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "engine/math/quaternion.h"

namespace Tovarin {

namespace {

constexpr auto kAllocator = engine::Allocator::TempJob;

// Lets a job be disposed even when some of its containers were never allocated.
template <class T>
void DisposeIfCreated(T& container) {
    if (container.IsCreated()) container.Dispose();
}

// With `only` given, looks for that very hydra; without it, any hydra counts. Dead handles are
// skipped.
bool HoldsHydra(const HealthAbility* health, const HydraAbility* only = nullptr) {
    return std::any_of(health->DefenseModifiers.begin(), health->DefenseModifiers.end(),
                       [only](const auto& modifier) {
                           IDefenseModifier* held = modifier.get();
                           if (!held) return false;
                           return only ? modifier.Is(only) : dynamic_cast<HydraAbility*>(held) != nullptr;
                       });
}

}  // namespace

void HydraAbility::FilterCharactersJob::Execute() {
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        if (!existing[i]) continue;
        // Distance is measured on the ground, and a character exactly at the radius is outside.
        engine::Vector3 offset = position - positions[i];
        offset.y = 0;
        bool inside = offset.magnitude() < radius;
        auto counted = std::find_if(affected->begin(), affected->end(),
                                    [i](const CountedSlot& entry) { return entry.slot == i; });
        // A slot can leave and enter in one pass. If slot 4 was counted with id 70 and now holds
        // id 91 in reach, 4 and 70 go to the removal lists, then 4 with 91 is counted and listed
        // as added.
        bool stale = counted != affected->end() && counted->occupant != occupants[i];
        if (counted != affected->end() && (!inside || stale)) {
            // The two removal lists are read by the same index, so they must grow together, and
            // the old occupant has to be copied out before the entry is erased.
            removeCharacters.Add(i);
            removeOccupants.Add(counted->occupant);
            affected->erase(counted);
            counted = affected->end();
        }
        if (inside && counted == affected->end()) {
            affected->push_back({i, occupants[i]});
            addCharacters.Add(i);
        }
    }
}

void HydraAbility::FilterCharactersJob::Dispose() {
    DisposeIfCreated(positions);
    DisposeIfCreated(existing);
    DisposeIfCreated(occupants);
    DisposeIfCreated(addCharacters);
    DisposeIfCreated(removeCharacters);
    DisposeIfCreated(removeOccupants);
}

float HydraAbility::ModifyDefense(float defense) {
    return std::max(0.0f, defense - defenseDecrease);
}

void HydraAbility::OnActivated() {
    Ability::OnActivated();
    // Begins with the scheduling half.
    first = true;
}

void HydraAbility::PassiveAct() {
    Character* owner = Unit();
    CharacterSystem* system = CharacterSystem::Instance();
    if (!owner || !system) return;
    if (first) {
        // A job still pending is finished before its fields are overwritten, so that its arrays
        // are freed.
        CompleteJob(true);
        job = FilterCharactersJob{};
        job.position = owner->Position();
        job.radius = radius;
        // Copies let the job read a fixed picture of the world while the characters go on
        // changing.
        job.positions = system->previousPositions.ToArray(kAllocator);
        job.existing = system->existingCharacters.ToArray(kAllocator);
        int count = job.existing.Length();
        job.occupants = engine::NativeArray<int>(count, kAllocator);
        for (int i = 0; i < count; ++i)
            if (job.existing[i] && system->characters[i])
                job.occupants[i] = system->characters[i]->GetInstanceID();
        job.affected = &affectedCharactersIndexes;
        job.addCharacters = engine::NativeList<int>(kAllocator);
        job.removeCharacters = engine::NativeList<int>(kAllocator);
        job.removeOccupants = engine::NativeList<int>(kAllocator);
        jobHandle = engine::Jobs::Schedule(job);
        scheduled = true;
    } else if (scheduled) {
        jobHandle.Complete();
        scheduled = false;
        for (int i = 0; i < job.removeCharacters.Length(); ++i)
            Release(job.removeCharacters[i], job.removeOccupants[i]);
        for (int slot : job.addCharacters) {
            // A frame has passed since the snapshot, so the slot is looked up again. Allies and
            // the hydra itself are dropped here but stay counted, which keeps them from being
            // listed again in the next cycle.
            Character* character = LiveCharacterAt(slot);
            if (character && !SameSide(character, owner)) AddCharacter(slot);
        }
        job.Dispose();
    }
    first = !first;
}

void HydraAbility::AddCharacter(int slot) {
    Character* character = LiveCharacterAt(slot);
    if (!character) return;
    auto* health = character->GetAbility<HealthAbility>();
    // The first hydra to arrive holds the character; a later one adds neither modifier nor marker.
    if (!health || HoldsHydra(health)) return;
    health->AddDefenseModifier(this);
    // The entry is made even without a marker template and then stays empty, so EffectCount
    // includes it.
    auto& marker = effects[character->GetInstanceID()];
    if (marker.get() || !effectTemplate) return;
    engine::GameObject* made = effectTemplate.Instantiate(&character->transform());
    if (!made) return;
    made->transform().SetPositionAndRotation(character->transform().position(), engine::Quaternion::identity);
    marker = made;
}

void HydraAbility::RemoveCharacter(int slot) {
    Character* character = LiveCharacterAt(slot);
    // A freed slot's character is gone: its health dropped every modifier when it went back to the pool.
    if (!character) return;
    if (auto* health = character->GetAbility<HealthAbility>()) {
        // Stops for characters that were counted but never debuffed by this hydra, such as allies
        // or those held by another one.
        if (!HoldsHydra(health, this)) return;
        health->RemoveDefenseModifier(this);
    }
    auto found = effects.find(character->GetInstanceID());
    if (found == effects.end()) return;
    if (engine::GameObject* marker = found->second.get()) engine::Destroy(marker);
    effects.erase(found);
}

void HydraAbility::Release(int slot, int occupant) {
    Character* character = LiveCharacterAt(slot);
    // Comparing ids keeps a newcomer in the slot from losing an aura on account of its
    // predecessor.
    if (character && character->GetInstanceID() == occupant) return RemoveCharacter(slot);
    // The counted character left the slot; its health dropped every modifier when it was disposed.
    auto found = effects.find(occupant);
    if (found == effects.end()) return;
    if (engine::GameObject* marker = found->second.get()) engine::Destroy(marker);
    effects.erase(found);
}

void HydraAbility::CompleteJob(bool apply) {
    if (!scheduled) return;
    try {
        jobHandle.Complete();
    } catch (...) {
        // A failure in the job is logged and not passed on, so the flag is still cleared and the
        // arrays are still freed.
        engine::Log::CurrentException();
    }
    scheduled = false;
    if (apply)
        for (int i = 0; i < job.removeCharacters.Length(); ++i)
            Release(job.removeCharacters[i], job.removeOccupants[i]);
    job.Dispose();
}

void HydraAbility::ClearAll() {
    CompleteJob(true);
    std::vector<CountedSlot> counted;
    // Emptied before releasing, so the next activation counts everyone afresh.
    counted.swap(affectedCharactersIndexes);
    for (const CountedSlot& entry : counted) Release(entry.slot, entry.occupant);
    // Whatever markers no counted slot accounted for are destroyed here.
    for (auto& [id, marker] : effects)
        if (engine::GameObject* made = marker.get()) engine::Destroy(made);
    effects.clear();
}

void HydraAbility::OnDeactivated() {
    Ability::OnDeactivated();
    ClearAll();
}

void HydraAbility::Dispose() {
    ClearAll();
    Ability::Dispose();
}

void HydraAbility::Destroy() {
    // The world may be going away with it: only the job is finished.
    CompleteJob(false);
    Ability::Destroy();
}

}  // namespace Tovarin
