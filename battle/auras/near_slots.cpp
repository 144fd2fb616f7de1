/*
 * Finds the live characters around a point by testing a snapshot of the world's slots, and offers
 * the slot and side checks that skills use on such results. The job owns its arrays until Dispose.
 */
#include "battle/auras/near_slots.h"

namespace Tovarin {

NearSlotsJob::NearSlotsJob(engine::Vector3 position, float radius) : position(position), radius(radius) {
    constexpr auto kAllocator = engine::Allocator::TempJob;
    if (CharacterSystem* system = CharacterSystem::Instance()) {
        positions = system->previousPositions.ToArray(kAllocator);
        existing = system->existingCharacters.ToArray(kAllocator);
    } else {
        // Without a world the arrays are empty, so Execute finds nothing and needs no check of its
        // own.
        positions = engine::NativeArray<engine::Vector3>(0, kAllocator);
        existing = engine::NativeArray<bool>(0, kAllocator);
    }
    result = engine::NativeList<int>(kAllocator);
}

void NearSlotsJob::Execute() {
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        if (!existing[i]) continue;
        engine::Vector3 offset = position - positions[i];
        // Height is ignored, and the radius itself is outside.
        offset.y = 0;
        if (offset.magnitude() < radius) result.Add(i);
    }
}

void NearSlotsJob::Dispose() {
    if (positions.IsCreated()) positions.Dispose();
    if (existing.IsCreated()) existing.Dispose();
    if (result.IsCreated()) result.Dispose();
}

// Gives null for a slot out of range or freed, so stale indexes can be passed in.
Character* LiveCharacterAt(int slot) {
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system || slot < 0 || slot >= system->existingCharacters.Length() ||
        !system->existingCharacters[slot])
        return nullptr;
    return system->characters[slot];
}

bool SameSide(const Character* a, const Character* b) {
    // Null is on nobody's side, but two characters without a group count as together.
    return a && b && a->group.get() == b->group.get();
}

}  // namespace Tovarin
