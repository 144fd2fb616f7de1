/*
 * Selects the slots of one side that lie near a point, working on copies of the registry's data.
 * The constructors take the copies up front, Execute scans them and collects slot numbers, and
 * Dispose frees both the copies and the result. The result must therefore be read before Dispose.
 */
#include "battle/world/filter_characters_by_radius_job.h"

#include "battle/world/character_system.h"

namespace Tovarin {

FilterCharactersByRadiusJob::FilterCharactersByRadiusJob(const CharactersGroup* group,
                                                         engine::Vector3 position, float radius)
    : FilterCharactersByRadiusJob(
          CharacterSystem::Instance() ? CharacterSystem::Instance()->GroupIndex(group) : -1, position,
          radius) {}

FilterCharactersByRadiusJob::FilterCharactersByRadiusJob(int group, engine::Vector3 position, float radius)
    : group(group), radius(radius), position(position) {
    constexpr auto kAllocator = engine::Allocator::TempJob;
    if (CharacterSystem* system = CharacterSystem::Instance()) {
        positions = system->previousPositions.ToArray(kAllocator);
        existing = system->existingCharacters.ToArray(kAllocator);
        groups = system->groups.ToArray(kAllocator);
    } else {
        // Without a registry the arrays are created with length zero, so Execute finds no slots
        // and Dispose works as usual.
        positions = engine::NativeArray<engine::Vector3>(0, kAllocator);
        existing = engine::NativeArray<bool>(0, kAllocator);
        groups = engine::NativeArray<int>(0, kAllocator);
    }
    affectedCharacters = engine::NativeList<int>(kAllocator);
}

void FilterCharactersByRadiusJob::Execute() {
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        // The in-use flag is needed besides the side test: a freed slot holds group 0, which is
        // also a real side number, and its position is stale.
        if (!existing[i] || groups[i] != group) continue;
        engine::Vector3 offset = position - positions[i];
        offset.y = 0;
        if (offset.magnitude() < radius) affectedCharacters.Add(i);
    }
}

void FilterCharactersByRadiusJob::Dispose() {
    if (positions.IsCreated()) positions.Dispose();
    if (existing.IsCreated()) existing.Dispose();
    if (groups.IsCreated()) groups.Dispose();
    if (affectedCharacters.IsCreated()) affectedCharacters.Dispose();
}

}  // namespace Tovarin
