#pragma once

#include "engine/core/game_object.h"

namespace engine {

// Sizes a layout group uses for this object instead of the computed ones. Negative values are unset.
class LayoutElement final : public Behaviour {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
