#pragma once

#include "engine/core/game_object.h"

namespace engine {

// A behaviour on a collider's object that hears the left mouse button (or the first finger, which drives
// it) press on that collider, drag while held and let go. Implement the calls you need.
class IMouseHandler {
  public:
    virtual ~IMouseHandler() = default;
    // The button went down while the pointer was over the collider.
    virtual void OnMouseDown() {}
    // Every frame after the press while the button stays held, wherever the pointer is.
    virtual void OnMouseDrag() {}
    // The button was released, over the collider or not.
    virtual void OnMouseUp() {}
};

// Sends the left mouse button to colliders under the pointer through the main camera, once a frame in the
// input step, right after the event system: a press goes to the IMouseHandler behaviours (active and
// enabled) of the object whose collider the camera's ray through the pointer meets first; that object
// keeps the press, gets a drag every frame the button stays held and the release. Screen graphics do not
// shield colliders: a press on a screen control also reaches the collider behind it, after the control
// has had its events. Without a main camera, or with the pointer off the screen, a press reaches nothing.
struct MouseEvents {
    // The object that took the current press, or null (none taken, or destroyed since).
    static GameObject* pressedObject();

    // The per-frame dispatch; run by the input frame step.
    static void Process();
};

}  // namespace engine
