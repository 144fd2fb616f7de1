#pragma once

#include "engine/core/object.h"

namespace Tovarin {

class Character;

// One heal: who gave it (may be none) and how much.
struct Heal {
    engine::Ref<Character> source;
    float heal = 0;
};

}  // namespace Tovarin
