#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/math/color.h"

namespace Tovarin {

// One side of a battle (a data asset). Its side number in jobs and hostility tests is its index in
// CharacterSystem::allGroups; target search tells sides apart by the asset's instance id.
class CharactersGroup : public engine::Object {
  public:
    engine::Color color;
};

// Assets are shared and outlive the characters that name them.
using CharactersGroupPtr = std::shared_ptr<const CharactersGroup>;

}  // namespace Tovarin
