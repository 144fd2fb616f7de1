#pragma once

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/pointer_event_data.h"

namespace engine {

// Turns pointer input into events on screen controls.
//
// Once per frame, in the Player's BeforeUpdate phase right after Input has taken in the frame's
// pointer changes (so before any Start or Update of that frame), the current event system:
//  - raycasts every pointer against the graphics of all enabled graphic raycasters, topmost first:
//    higher canvas sorting order first, then later in the hierarchy (drawn later) first;
//  - on a press: clears the selection when the press is not on the selected object's handler, sends
//    pointer-down up the hierarchy from the hit object (the handler found becomes pointerPress; without
//    one, the nearest click handler does), and initialize-potential-drag to the nearest drag handler
//    (which becomes pointerDrag);
//  - while held and moving: begin-drag once the pointer is pixelDragThreshold pixels from where it went
//    down, then drag every moving frame; when the drag goes to another object than the press, the
//    press gets pointer-up at once and can no longer click;
//  - on release: pointer-up to pointerPress, click when the release is over the same click handler
//    that took the press, drop on the object under the pointer and end-drag when a drag was under way;
//  - wheel movement (mouse only) goes to the nearest scroll handler under the mouse.
// Fingers are processed while any finger is on the screen; otherwise the mouse (ids -1, -2, -3).
class EventSystem final : public Behaviour {
  public:
    EventSystem();
    ~EventSystem() override;

    // The enabled event system that receives input (the most recently enabled one), or null.
    static EventSystem* current();
    static void set_current(EventSystem* system);

    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one. Ignored, with an error, when
    // called from inside a select or deselect handler.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Whether the pointer is over a screen graphic: -1 is the mouse (as of the last frame the mouse was
    // processed, i.e. with no finger down); a finger id counts only while that finger is down.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Every graphic under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // The pointer's state as last processed, or null when it is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;

    // The per-frame dispatch of the current event system; run by the input frame step.
    static void ProcessCurrent();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Process();
    void ProcessTouches();
    void ProcessMouse();
    PointerEventData& GetOrCreate(int pointerId, bool& created);
    void UpdateRaycast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void ClearPointers();

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool processing_ = false;
    bool clearAfterProcess_ = false;  // disabled by a handler while dispatching
};

}  // namespace engine
