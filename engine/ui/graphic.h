#pragma once

#include "engine/core/game_object.h"
#include "engine/math/color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas. Graphics with raycastTarget set catch pointers inside their rectangle
// (transparent ones too: colour does not matter to hit tests).
class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool raycastTarget = true;

    RectTransform* rectTransform();
    // The nearest canvas at or above the object, or null.
    Canvas* canvas() const;
    // True when the graphic is drawn: active, enabled, and under a canvas whose canvases are enabled.
    bool IsDrawn() const;

  protected:
    Graphic() = default;
    explicit Graphic(Color initial) : color_(initial) {}

  private:
    Color color_ = Color::white;
};

}  // namespace engine
