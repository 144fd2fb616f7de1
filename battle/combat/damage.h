#pragma once

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace Tovarin {

class Character;

// One hit: where it came from, who dealt it (may be none) and how much.
struct Damage {
    engine::Vector3 sourcePosition;
    engine::Ref<Character> source;
    float damage = 0;
};

}  // namespace Tovarin
