#pragma once

#include <string>

#include "engine/core/object.h"

namespace Tovarin {

// The identity of an animation kind (idle, run, attack, death, ...). Requests name a kind; each model maps
// kinds to its own animations. It carries nothing but its name and instance id: kinds are compared by id.
class CharacterAnimationType final : public engine::Object {
  public:
    CharacterAnimationType() = default;
    explicit CharacterAnimationType(std::string assetName) { set_name(std::move(assetName)); }
};

}  // namespace Tovarin
