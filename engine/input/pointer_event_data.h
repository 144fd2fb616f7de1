#pragma once

#include "engine/core/game_object.h"
#include "engine/math/vector2.h"

namespace engine {

class EventSystem;
class GraphicRaycaster;

// One hit of a pointer ray against a screen graphic.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;
    int sortingOrder = 0;  // of the canvas that sorts the graphic
    int depth = 0;         // drawing position within its raycaster's canvas; higher is drawn later
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
};

// Data handed to every event handler.
class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    // The event system's selection at the time of asking.
    GameObject* selectedObject() const;

    // A handler may mark the event as taken care of.
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool used() const { return used_; }

  private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

// A pointer (finger or mouse button) as the event system tracks it. Game code may also build one to
// hand a drag over to another handler by hand.
class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

    // Finger id for touches; -1, -2, -3 for the left, right and middle mouse buttons.
    int pointerId = -1;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;    // wheel notches, for scroll handlers
    InputButton button = InputButton::Left;

    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    RaycastResult pointerPressRaycast;    // what was under it when it went down

    Ref<GameObject> pointerPress;     // the object that took the press (down handler, or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit when it went down, handler or not
    Ref<GameObject> lastPress;        // the previous press target, for counting clicks
    Ref<GameObject> pointerDrag;      // the object that receives drag events

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last press

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
