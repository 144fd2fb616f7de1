#pragma once

#include "engine/core/object.h"

namespace Tovarin {

class UIStateController;

// A tag asset: its identity marks a screen controller (UIStateController::canvasType), so code can find
// that controller without a scene link.
class UICanvasType : public engine::Object {
  public:
    // The first live controller (in the lifetime registry's list) tagged with this asset, or null.
    UIStateController* GetInstance() const;
};

}  // namespace Tovarin
