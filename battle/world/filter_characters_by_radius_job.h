#pragma once

#include "battle/world/characters_group.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/vector3.h"

namespace Tovarin {

// The slots of one side within a ground-plane radius of a point (a single job). The constructor copies the
// registry's positions, slot flags and sides; after completing it the caller re-tests
// existingCharacters for each slot it reads (the character may have died meanwhile), then calls Dispose.
struct FilterCharactersByRadiusJob {
    // `group` is looked up in CharacterSystem::Instance()->allGroups.
    FilterCharactersByRadiusJob(const CharactersGroup* group, engine::Vector3 position, float radius);
    // With a side number.
    FilterCharactersByRadiusJob(int group, engine::Vector3 position, float radius);

    // Appends, in ascending slot order, every live slot of the side strictly inside the radius; height
    // differences are ignored.
    void Execute();
    // Releases the copies and affectedCharacters.
    void Dispose();

    int group = -1;
    float radius = 0;
    engine::Vector3 position;
    engine::NativeArray<engine::Vector3> positions;
    engine::NativeArray<bool> existing;
    engine::NativeArray<int> groups;
    engine::NativeList<int> affectedCharacters;
};

}  // namespace Tovarin
