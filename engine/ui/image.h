#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A sprite drawn in a rectangle. Sprites are named by id; drawing is a later backend's business.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The drawn fraction for filled images; clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float value);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
