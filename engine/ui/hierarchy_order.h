#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// A key that orders objects as a depth-first walk of the loaded scenes visits them (a parent before its
// children, earlier siblings before later ones): the scene's place among the loaded scenes, then the
// sibling index at every level. Keys compare lexicographically.
std::vector<int> HierarchyOrderKey(const GameObject& object);

}  // namespace engine
