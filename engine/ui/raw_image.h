#pragma once

#include <string>

#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace engine {

// A texture (for example a render target) drawn in a rectangle; the texture is named by id.
class RawImage : public Graphic {
  public:
    std::string texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
