#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the current frame. Screen pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame; zero on the frame it began
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// What the pointers did, as seen by game code. States change once per frame, at the start of the frame
// (a BeforeUpdate hook of the Player): a press reads as "down" for exactly that frame, "held" while it
// lasts, and "up" for the frame it ends; an ended touch stays in the list for its last frame.
//
// With simulateMouseWithTouches (the default) the fingers also drive mouse button 0: it is held while
// any finger is down, and the mouse position follows the first finger in the list.
//
// The input belongs to the running Player: a new Player starts with no pointer down, and without a
// Player nothing is pressed.
class Input {
  public:
    // "Mouse ScrollWheel" reads the wheel in notches times this; "Mouse X"/"Mouse Y" the movement in
    // pixels times the mouse sensitivity.
    static constexpr float scrollWheelSensitivity = 0.1f;
    static constexpr float mouseSensitivity = 0.1f;

    static int touchCount();
    // Throws std::out_of_range for an index outside [0, touchCount).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Buttons 0 (left), 1 (right), 2 (middle); other numbers read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Wheel movement of this frame in notches; y > 0 is away from the user.
    static Vector2 mouseScrollDelta();

    // "Mouse ScrollWheel", "Mouse X", "Mouse Y". Throws std::invalid_argument for other names.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

    static bool simulateMouseWithTouches();
    static void set_simulateMouseWithTouches(bool value);
};

// Feeds pointers to Input, for tests and for a window backend. Pointer ids 0 and up are fingers;
// leftMouse, rightMouse and middleMouse are the mouse buttons (which share one mouse position).
//
// Calls are queued for the running Player (without one they are ignored) and take effect at the start
// of its next frame. Per pointer, a press, release or cancel ends what one frame takes in: later calls
// for that pointer wait for the following frames, so Press then Release queued together still give a
// frame with "down" and a later frame with "up". Moves queued before a release are applied on the
// release frame.
class InputScript {
  public:
    static constexpr int leftMouse = -1;
    static constexpr int rightMouse = -2;
    static constexpr int middleMouse = -3;

    static void PressPointer(int pointerId, Vector2 position);
    static void MovePointer(int pointerId, Vector2 position);
    static void ReleasePointer(int pointerId);
    static void ReleasePointer(int pointerId, Vector2 position) {
        MovePointer(pointerId, position);
        ReleasePointer(pointerId);
    }
    static void CancelPointer(int pointerId);
    // Wheel notches for the next frame (accumulated until then); positive is away from the user.
    static void Scroll(float delta) { Scroll(Vector2(0.0f, delta)); }
    static void Scroll(Vector2 delta);
};

namespace detail {
// Installs the per-frame input step on the running Player (idempotent). The step also runs the current
// event system's dispatch right after the input advances, then the mouse messages to colliders
// (MouseEvents).
void AttachInputToPlayer();
// The real mouse, without touch simulation (the event system handles fingers itself).
bool RealMouseButton(int button);
bool RealMouseButtonDown(int button);
bool RealMouseButtonUp(int button);
}  // namespace detail

}  // namespace engine
