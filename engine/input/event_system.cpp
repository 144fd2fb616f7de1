/*
 * Keeps one PointerEventData per finger or mouse button in pointers_ and turns each frame's input
 * into handler calls. ProcessCurrent picks the last system in the enabled list; its Process
 * handles either the touches or the mouse, refreshing position, delta and raycast before
 * ProcessPress and ProcessDrag deliver events through ExecuteEvents. Press and drag state stays in
 * the pointer's entry between frames. Handlers may disable the system in the middle of dispatch,
 * so processing_ and clearAfterProcess_ put off clearing the map while references into it are in
 * use.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/hierarchy_order.h"

namespace engine {

namespace {

// The running Player's enabled systems, the current one last.
using EnabledSystems = PlayerList<EventSystem>;

// Measured in unscaled time from press to press, and the gap must be strictly shorter. Presses of
// one mouse button on the same object at 1.00, 1.25 and 1.50 s count 1, 2 and 3, since each press
// moves clickTime.
constexpr double kDoubleClickSeconds = 0.3;

// Keeps the former target in lastPress whenever the target changes. Release sets the target to
// null, which leaves the object just pressed in lastPress for the next press to compare with.
void SetPointerPress(PointerEventData& data, GameObject* press) {
    if (data.pointerPress.get() == press) return;
    data.lastPress = data.pointerPress;
    data.pointerPress = press;
}

// Compares squared lengths, and reaching the limit is enough. With a threshold of 10 and a press
// at (100, 100), (109, 100) gives 81 < 100 and does not start, while (110, 100) gives 100 and
// does.
bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    return (pressPosition - position).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    EnabledSystems::Erase(this);
}

EventSystem* EventSystem::current() {
    const auto& list = EnabledSystems::Items();
    return list.empty() ? nullptr : list.back();
}

void EventSystem::set_current(EventSystem* system) {
    std::vector<EventSystem*>* enabled = EnabledSystems::Writable();
    if (!enabled) return;
    auto& list = *enabled;
    auto it = std::find(list.begin(), list.end(), system);
    if (it == list.end()) return;  // only an enabled system can take input
    // Moving the system to the end makes it current and keeps the others in order, so the previous
    // one takes over again if this one is disabled.
    list.erase(it);
    list.push_back(system);
}

void EventSystem::OnEnable() {
    detail::AttachInputToPlayer();
    if (std::vector<EventSystem*>* enabled = EnabledSystems::Writable()) {
        std::erase(*enabled, this);
        enabled->push_back(this);
    }
}

void EventSystem::OnDisable() {
    EnabledSystems::Erase(this);
    // Pointers in progress are dropped without their up or end-drag events.
    if (processing_) {
        // A handler has disabled the system during dispatch: the Process methods still hold
        // references into pointers_, so clearing waits for the end of Process.
        clearAfterProcess_ = true;
    } else {
        ClearPointers();
    }
    SetSelectedGameObject(nullptr);
}

void EventSystem::ClearPointers() {
    pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("Attempting to select '" + (selected ? selected->name() : std::string("null")) +
                   "' while already selecting an object");
        return;
    }
    if (selected == selected_.get()) return;
    // Execute catches what handlers throw, so a failing handler cannot leave selecting_ set and
    // block later selections.
    selecting_ = true;
    BaseEventData local(this);
    BaseEventData& data = eventData ? *eventData : local;
    GameObject* old = selected_.get();
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

// The result points at the map's own entry, so it must not be kept: a finger's entry is erased on
// release, and disabling the system drops them all.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (GraphicRaycaster* raycaster : GraphicRaycaster::All())
        if (raycaster->isActiveAndEnabled()) raycaster->Raycast(eventData, results);
    if (results.size() < 2) return;
    struct Keyed {
        RaycastResult result;
        std::vector<int> order;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(results.size());
    for (auto& r : results) keyed.push_back(Keyed{r, HierarchyOrderKey(*r.gameObject.get())});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        // Vectors compare element by element and a prefix is the smaller, so {0, 2} comes before
        // {0, 1, 5}, and {0, 1, 5} before {0, 1}.
        return a.order > b.order;  // drawn later is on top
    });
    for (size_t i = 0; i < keyed.size(); ++i) results[i] = keyed[i].result;
}

void EventSystem::ProcessCurrent() {
    EventSystem* system = current();
    if (system && system->isActiveAndEnabled()) system->Process();
}

void EventSystem::Process() {
    processing_ = true;
    if (Input::touchCount() > 0) {
        ProcessTouches();
    } else {
        ProcessMouse();
    }
    processing_ = false;
    if (clearAfterProcess_) {
        clearAfterProcess_ = false;
        ClearPointers();
    }
}

// A std::map entry keeps its address when others are inserted, which lets ProcessMouse hold the
// left button's reference while it creates the other two.
PointerEventData& EventSystem::GetOrCreate(int pointerId, bool& created) {
    auto it = pointers_.find(pointerId);
    created = it == pointers_.end();
    if (created) {
        it = pointers_.emplace(pointerId, PointerEventData(this)).first;
        it->second.pointerId = pointerId;
    }
    return it->second;
}

void EventSystem::UpdateRaycast(PointerEventData& data) {
    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    if (hits.empty()) {
        data.pointerCurrentRaycast.Clear();
    } else {
        data.pointerCurrentRaycast = hits.front();
    }
}

void EventSystem::ProcessTouches() {
    std::vector<Touch> touches = Input::touches();  // a handler may script input meanwhile
    for (const Touch& touch : touches) {
        if (clearAfterProcess_) return;
        bool created = false;
        PointerEventData& data = GetOrCreate(touch.fingerId, created);
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        data.Reset();
        data.delta = (created || pressed) ? Vector2() : touch.position - data.position;
        data.position = touch.position;
        data.scrollDelta = Vector2();
        data.button = PointerEventData::InputButton::Left;
        UpdateRaycast(data);
        ProcessPress(data, pressed, released);
        if (released) {
            // Erasing leaves data dangling, so nothing may use it afterwards. A release frame gets
            // no ProcessDrag, even if the finger moved in it. When a clear is pending, Process
            // removes the entry instead.
            if (!clearAfterProcess_) pointers_.erase(touch.fingerId);
        } else {
            ProcessDrag(data);
        }
    }
}

void EventSystem::ProcessMouse() {
    bool created = false;
    PointerEventData& left = GetOrCreate(-1, created);
    Vector2 position = static_cast<Vector2>(Input::mousePosition());
    left.Reset();
    left.delta = created ? Vector2() : position - left.position;
    left.position = position;
    left.scrollDelta = Input::mouseScrollDelta();
    left.button = PointerEventData::InputButton::Left;
    UpdateRaycast(left);

    PointerEventData* buttons[3] = {&left, nullptr, nullptr};
    for (int b = 1; b < 3; ++b) {
        bool c = false;
        // Ids follow from the button number: -2 for button 1 and -3 for button 2. One raycast
        // serves all three buttons, and the wheel stays with the left entry so that it is sent
        // once.
        PointerEventData& d = GetOrCreate(-1 - b, c);
        d.Reset();
        d.position = left.position;
        d.delta = left.delta;
        d.scrollDelta = Vector2();
        d.pointerCurrentRaycast = left.pointerCurrentRaycast;
        d.button = static_cast<PointerEventData::InputButton>(b);
        buttons[b] = &d;
    }
    for (int b = 0; b < 3; ++b) {
        if (clearAfterProcess_) return;
        ProcessPress(*buttons[b], detail::RealMouseButtonDown(b), detail::RealMouseButtonUp(b));
        if (clearAfterProcess_) return;
        ProcessDrag(*buttons[b]);
    }
    if (clearAfterProcess_) return;
    if (left.IsScrolling()) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject.get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    // Over empty space the handler is null, so a press there also clears the selection. This only
    // clears; selecting the pressed object is left to handlers.
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2();
        data.dragging = false;
        // Set anew on each press, before OnInitializePotentialDrag, where a handler can turn it
        // off to start dragging on the first movement.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(currentOverGo, data);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);

        double now = Time::unscaledTime();
        // Must run before SetPointerPress, which overwrites lastPress; until then it still names
        // the object released last time.
        if (newPressed && newPressed == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        SetPointerPress(data, newPressed);
        data.rawPointerPress = currentOverGo;

        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        GameObject* press = data.pointerPress.get();
        // A click needs the release to find the same object that took the press. If a child took
        // pointer-down and only its parent handles clicks, press is the child and upHandler the
        // parent, so no click is sent.
        if (press && press == upHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        } else if (data.pointerDrag && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo,
                                                          [&](IDropHandler& h) { h.OnDrop(data); });
        }
        data.eligibleForClick = false;
        SetPointerPress(data, nullptr);
        data.rawPointerPress = nullptr;
        if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        // Cleared only after drop and end-drag, so those handlers can still read what was dragged.
        data.dragging = false;
        data.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position,
                                          static_cast<float>(pixelDragThreshold), data.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Checked again because OnBeginDrag gets data by reference and can cancel the drag by clearing
    // pointerDrag.
    if (!data.dragging || !data.pointerDrag) return;
    // True for a button inside a scroll view, for example. The press target gets pointer-up now,
    // and with pointerPress null and eligibleForClick false the later release sends it neither a
    // second up nor a click.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        SetPointerPress(data, nullptr);
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

}  // namespace engine
