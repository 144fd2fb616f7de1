#pragma once

#include <vector>

#include "engine/input/input.h"
#include "engine/math/vector2.h"

namespace engine {
class RectTransform;
}

namespace Tovarin {
class ArmyCell;
}

namespace Tovarin::Scenes {

struct MainScreens;

// Pointer input of the main scene: the event system, and a graphic raycaster on the main canvas, so the
// screens' controls and the inventory tiles answer to presses (the field's cells hear them through
// engine::MouseEvents); the pages' buttons and the inventory are placed on the screen clear of the field.
void BuildPointerInput(const MainScreens& screens);

// Where a finger touches a screen control: the centre of its rectangle on the screen.
engine::Vector2 ScreenPointOf(const engine::RectTransform& control);
// Where a finger touches a field cell: its centre seen through the game's camera; false without one.
bool ScreenPointOf(const ArmyCell& cell, engine::Vector2& point);

// A finger (by default the left mouse button) as positions over time, fed to the input one frame at a
// time: pressed at the first point, held there, moved in even steps to the last one and released there.
class PointerGesture {
  public:
    static PointerGesture Tap(engine::Vector2 at, int pointerId = engine::InputScript::leftMouse);
    // Held still for holdFrames after the press, then moveFrames steps to `to`; released on arrival.
    static PointerGesture Drag(engine::Vector2 from, engine::Vector2 to, int holdFrames, int moveFrames,
                               int pointerId = engine::InputScript::leftMouse);

    // Queues the input of the coming frame; call once before each frame. False once the release has been
    // taken in by a frame (the gesture is over).
    bool Feed();
    bool finished() const { return next_ > steps_.size(); }

  private:
    enum class Kind { Press, Hold, Move, Release };
    struct Step {
        Kind kind;
        engine::Vector2 position;
    };

    int pointerId_ = engine::InputScript::leftMouse;
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace Tovarin::Scenes
