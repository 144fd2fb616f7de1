#pragma once

#include <vector>

#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/vector3.h"

namespace Tovarin {

// Every live slot of any side strictly within a ground-plane radius of a point, in slot order (a single
// job over copies of the registry's arrays).
struct NearSlotsJob {
    NearSlotsJob(engine::Vector3 position, float radius);

    void Execute();
    void Dispose();

    engine::Vector3 position;
    float radius = 0;
    engine::NativeArray<engine::Vector3> positions;
    engine::NativeArray<bool> existing;
    engine::NativeList<int> result;
};

// The character in a slot while the slot is live, or null.
Character* LiveCharacterAt(int slot);

// True when both characters fight for the same side (none counts as a side of its own).
bool SameSide(const Character* a, const Character* b);

}  // namespace Tovarin
