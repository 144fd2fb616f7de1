/*
 * Keeps characters in numbered slots and reconciles two sources of movement once per frame.
 * Registration fills a slot in every parallel container, and disposal clears it and pushes its
 * number on a stack for reuse. OnUpdate gathers the characters' gameplay positions, runs a
 * parallel job that merges them with the scene nodes, and copies the merged positions and measured
 * velocities back. The position stored at the last sync is the shared baseline from which both
 * kinds of move are measured.
 */
#include "battle/world/character_system.h"

#include <span>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/jobs/native_array.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

namespace {

using Registry = engine::PlayerRegistry<CharacterSystem>;

// Folds the gameplay move of each slot (positions - previousPositions) into what the agent did to the
// scene node since the last sync. Each invocation writes only its own slot.
struct TransformSyncJob {
    float deltaTime = 0;
    engine::NativeArray<engine::Vector3> positions;
    engine::NativeArray<engine::Vector3> velocities;
    engine::NativeArray<engine::Vector3> previousPositions;
    engine::NativeArray<engine::Quaternion> previousRotations;

    // With a baseline x of 1, a gameplay position of 3 and a node the agent moved to 2, moved is
    // 2, the merged position is 4 and the velocity is 3 / deltaTime. The old baseline is kept in a
    // local because its array entry is overwritten before the velocity is computed. deltaTime must
    // be positive, which OnUpdate ensures before scheduling.
    void Execute(int index, engine::TransformAccess& transform) {
        engine::Vector3 previous = previousPositions[index];
        engine::Vector3 moved = positions[index] - previous;
        engine::Vector3 position = transform.position() + moved;
        previousPositions[index] = position;
        // Most frames gameplay moves nobody; writing the node's own position back would only add the
        // rounding of the trip through its parents.
        if (moved != engine::Vector3::zero) transform.set_position(position);
        velocities[index] = (position - previous) / deltaTime;
        previousRotations[index] = transform.rotation();
    }
};

}  // namespace

CharacterSystem* CharacterSystem::Instance() {
    return Registry::Get();
}

void CharacterSystem::Construct() {
    LifetimeBehaviour::Construct();
    characterTransforms = engine::TransformAccessArray(kInitialTransformsCapacity);
    emptyIndexes = engine::NativeList<int>(engine::Allocator::Persistent);
    existingCharacters = engine::NativeList<bool>(engine::Allocator::Persistent);
    previousPositions = engine::NativeList<engine::Vector3>(engine::Allocator::Persistent);
    groups = engine::NativeList<int>(engine::Allocator::Persistent);
    squads = engine::NativeList<int>(engine::Allocator::Persistent);
    previousRotations = engine::NativeList<engine::Quaternion>(engine::Allocator::Persistent);
    syncPositions = engine::NativeList<engine::Vector3>(engine::Allocator::Persistent);
    syncVelocities = engine::NativeList<engine::Vector3>(engine::Allocator::Persistent);
    // Published last, so Instance() does not hand out a registry whose containers are still to be
    // created.
    Registry::Set(this);
}

void CharacterSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void CharacterSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void CharacterSystem::Destroy() {
    LifetimeBehaviour::Destroy();
    // Each container is tested before it is disposed, so one that was not created is skipped.
    if (characterTransforms.isCreated()) characterTransforms.Dispose();
    for (auto* list : {&emptyIndexes, &groups, &squads})
        if (list->IsCreated()) list->Dispose();
    if (existingCharacters.IsCreated()) existingCharacters.Dispose();
    if (previousPositions.IsCreated()) previousPositions.Dispose();
    if (previousRotations.IsCreated()) previousRotations.Dispose();
    for (auto* list : {&syncPositions, &syncVelocities})
        if (list->IsCreated()) list->Dispose();
    Registry::Forget(this);
}

// Compares by address, so two groups with equal contents are still different sides. The search is
// linear, and OnInitialized stores the result per slot, so a later change to a character's group
// is not picked up here.
int CharacterSystem::GroupIndex(const CharactersGroup* group) const {
    if (!group) return -1;
    for (size_t i = 0; i < allGroups.size(); ++i)
        if (allGroups[i].get() == group) return static_cast<int>(i);
    return -1;
}

void CharacterSystem::Register(Character* character) {
    OnInitialized(character);
}

void CharacterSystem::OnInitialized(Character* character) {
    // The duplicate test keeps a character from taking a second slot when it is registered twice.
    if (!character || characters.IndexOf(character) >= 0) return;
    engine::Transform& node = character->transform();
    engine::Vector3 position = node.position();
    engine::Quaternion rotation = node.rotation();
    // Gameplay position and baseline both start at the node's position, so the first sync sees no
    // gameplay move. Without this, a reused character's old position would count as a jump.
    character->SetPosition(position);
    character->SetRotation(rotation);
    int group = GroupIndex(character->group.get());
    int squad = character->SquadID();

    if (!emptyIndexes.IsEmpty()) {
        // Takes the newest freed slot from the end of the stack. Every parallel container is then
        // overwritten at that index, since the previous occupant's position and rotation are still
        // there.
        int slot = emptyIndexes[emptyIndexes.Length() - 1];
        emptyIndexes.RemoveAt(emptyIndexes.Length() - 1);
        characterTransforms.Set(slot, &node);
        characters.SetInstance(slot, character);
        character->ID.value = slot;
        previousPositions[slot] = position;
        previousRotations[slot] = rotation;
        groups[slot] = group;
        squads[slot] = squad;
        existingCharacters[slot] = true;
        return;
    }
    // The count is read before anything is appended, so it equals the index the new entries get.
    // All containers must be appended to together, or their indexes drift apart.
    character->ID.value = characters.Count();
    characterTransforms.Add(&node);
    characters.Add(character);
    previousPositions.Add(position);
    previousRotations.Add(rotation);
    groups.Add(group);
    squads.Add(squad);
    existingCharacters.Add(true);
}

void CharacterSystem::OnDisposed(Character* character) {
    // An unknown character is ignored. As SetNull removes the character from the list, a second
    // disposal finds nothing and cannot push the same slot on the stack twice.
    int slot = characters.IndexOf(character);
    if (slot < 0) return;
    emptyIndexes.Add(slot);
    characters.SetNull(slot);
    characterTransforms.Set(slot, nullptr);
    existingCharacters[slot] = false;
    groups[slot] = 0;
    squads[slot] = -1;
}

void CharacterSystem::OnUpdate() {
    float deltaTime = engine::Time::deltaTime();
    // Besides pausing, this guards the division by deltaTime in the job. Written as a negated
    // comparison, it also rejects NaN.
    if (!(deltaTime > 0)) return;  // paused

    int count = characters.Count();
    // Kept from frame to frame: the sync runs every frame and completes before this returns.
    syncPositions.Resize(count, engine::NativeArrayOptions::ClearMemory);
    syncVelocities.Resize(count, engine::NativeArrayOptions::ClearMemory);
    engine::NativeArray<engine::Vector3> positions = syncPositions.AsArray();
    engine::NativeArray<engine::Vector3> velocities = syncVelocities.AsArray();
    std::span<const bool> existing = existingCharacters.AsSpan();
    std::span<engine::Vector3> gameplay = positions.AsSpan();
    for (int i = 0; i < count; ++i) {
        // Characters lie scattered in memory: ask for the ones a few steps ahead early.
        engine::PrefetchObject(characters.AddressAt(i + engine::kPrefetchAhead));
        if (existing[i])
            if (Character* character = characters[i]) gameplay[i] = character->Position();
    }

    // The baseline lists are passed as array views, so the job updates the registry's own
    // positions and rotations in place.
    TransformSyncJob job{deltaTime, positions, velocities, previousPositions.AsArray(),
                         previousRotations.AsArray()};
    // Complete has to come before the loop below, which reads what the job writes.
    engine::Jobs::ScheduleParallel(characterTransforms, job).Complete();

    std::span<const engine::Vector3> synced = previousPositions.AsSpan();
    std::span<const engine::Vector3> measured = velocities.AsSpan();
    for (int i = 0; i < count; ++i) {
        engine::PrefetchObject(characters.AddressAt(i + engine::kPrefetchAhead));
        if (!existing[i]) continue;
        Character* character = characters[i];
        if (!character) continue;
        // Setting the position back to the new baseline makes next frame's difference contain only
        // moves made after this sync. Rotation is recorded in the registry but not copied to the
        // character.
        character->SetPosition(synced[i]);
        character->SetVelocity(measured[i]);
    }
}

}  // namespace Tovarin
