#pragma once

#include "engine/math/vector3.h"

namespace Tovarin {

// The rally flag of a team unit, as the wallet and the main save see it: an ability of the team unit that
// owns the flag object. The position is the flag object's world position.
class IRallyFlag {
  public:
    virtual ~IRallyFlag() = default;

    virtual engine::Vector3 FlagPosition() const = 0;
    virtual void SetFlagPosition(engine::Vector3 position) = 0;
};

}  // namespace Tovarin
