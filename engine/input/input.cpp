/*
 * Turns queued pointer calls into the touches, button states, mouse position and wheel movement
 * that game code reads. The data lives in one InputState per Player. InputScript calls are checked
 * against scriptedHeld and appended to the queue; Advance, run from a BeforeUpdate hook, takes in
 * at most one transition per pointer, then derives the touch list and the simulated left button.
 * The same hook then runs the event system and the collider messages, so both see the new frame.
 * Attached installs that hook once, on the first script call or game-code query, while Read looks
 * without installing it.
 */
#include "engine/input/input.h"

#include <array>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/mouse_events.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"

namespace engine {

namespace {

enum class ActionKind { Press, Move, Release, Cancel };

struct Action {
    ActionKind kind;
    int id;
    // Release and Cancel carry a zero position, which Apply does not read.
    Vector2 position;
};

struct Finger {
    int id;
    Vector2 position;
    // Where the finger was before this frame's moves; the touch's delta is measured from here.
    Vector2 frameStart;
    bool began = false;
    // Stays set for one frame: the next Advance removes ended and canceled fingers from the list.
    bool ended = false;
    bool canceled = false;
};

struct InputState {
    std::vector<Action> queue;
    Vector2 pendingScroll;
    // Held pointers as the queued calls will leave them, for checks at call time.
    std::set<int> scriptedHeld;

    std::vector<Finger> fingers;  // in the order they went down
    std::vector<Touch> touches;

    Vector2 mousePosition;
    Vector2 mousePositionLastFrame;
    Vector2 mouseDelta;
    // Indexed by MouseIndex. The real arrays follow queued mouse actions alone; the three below
    // them also include the finger-driven left button.
    std::array<bool, 3> realHeld{}, realDown{}, realUp{};
    std::array<bool, 3> held{}, down{}, up{};
    Vector2 scrollDelta;
    bool simulateMouseWithTouches = true;

    bool attached = false;  // the frame step is hooked into the Player
};

// The running Player's input, or null without a Player.
InputState* FindState() {
    Player* p = Player::Current();
    return p ? p->FindService<InputState>() : nullptr;
}

// What reads without a Player, or before the Player took any input.
const InputState& Idle() {
    static const InputState idle;
    return idle;
}

const InputState& Read() {
    const InputState* s = FindState();
    return s ? *s : Idle();
}

bool IsMouse(int id) {
    // The ids run downwards from -1 to -3, so the left button is the upper bound.
    return id <= InputScript::leftMouse && id >= InputScript::middleMouse;
}
int MouseIndex(int id) {
    // Maps -1, -2, -3 to 0, 1, 2, the button numbers Input uses.
    return -id - 1;
}

Finger* FindFinger(InputState& s, int id) {
    for (auto& f : s.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Applies one action without checking it against earlier ones. A move, release or cancel for a
// finger not in the list does nothing, while a press adds a finger unconditionally, so callers
// must keep an id from being pressed twice.
void Apply(InputState& s, const Action& a) {
    if (IsMouse(a.id)) {
        int b = MouseIndex(a.id);
        switch (a.kind) {
            case ActionKind::Press:
                s.mousePosition = a.position;
                s.realHeld[b] = true;
                s.realDown[b] = true;
                break;
            case ActionKind::Move:
                s.mousePosition = a.position;
                break;
            case ActionKind::Release:
            case ActionKind::Cancel:
                s.realHeld[b] = false;
                s.realUp[b] = true;
                break;
        }
        return;
    }
    Finger* f = FindFinger(s, a.id);
    switch (a.kind) {
        case ActionKind::Press:
            s.fingers.push_back(Finger{a.id, a.position, a.position, true});
            break;
        case ActionKind::Move:
            if (f) f->position = a.position;
            break;
        case ActionKind::Release:
            if (f) f->ended = true;
            break;
        case ActionKind::Cancel:
            if (f) f->canceled = true;
            break;
    }
}

// One frame of input: ends last frame's releases, takes in the queued calls, derives phases and the
// simulated mouse.
void Advance(InputState& s) {
    // Must come before the queue is read: a press that waited behind a release of the same id then
    // finds the old finger gone, so FindFinger has one match at most.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended || f.canceled; });
    for (auto& f : s.fingers) {
        // Reset once per frame, before any move is applied, so several moves in one frame add up
        // to a single delta.
        f.frameStart = f.position;
        f.began = false;
    }
    s.realDown = {};
    s.realUp = {};

    // Once an id is in here, its remaining actions wait in their order, moves included. Press,
    // Move and Release queued together give the press on one frame, then the move and the release
    // on the next.
    std::set<int> transitioned;
    std::vector<Action> later;
    for (const Action& a : s.queue) {
        if (transitioned.count(a.id)) {
            later.push_back(a);
            continue;
        }
        Apply(s, a);
        if (a.kind != ActionKind::Move) transitioned.insert(a.id);
    }
    s.queue = std::move(later);

    float dt = Time::unscaledDeltaTime();
    s.touches.clear();
    bool anyFingerHeld = false;
    for (const Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2() : f.position - f.frameStart;
        t.deltaTime = dt;
        // With one transition per pointer and frame, at most one of the three flags is set here.
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.canceled) {
            t.phase = TouchPhase::Canceled;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            // Looks at the net movement, so a finger moved away and back within one frame is
            // Stationary.
            t.phase = t.deltaPosition == Vector2() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        // A finger on its last frame still has a touch but no longer holds the button, so the
        // simulated button goes up on the frame the last touch ends.
        if (!f.ended && !f.canceled) anyFingerHeld = true;
        s.touches.push_back(t);
    }
    // Touches win over real mouse moves while there are some; afterwards the last position stays.
    if (s.simulateMouseWithTouches && !s.touches.empty()) s.mousePosition = s.touches.front().position;

    for (int b = 0; b < 3; ++b) {
        // Fingers and the real left button share one state: with both down, lifting one gives no
        // "up".
        bool now = s.realHeld[b] || (b == 0 && s.simulateMouseWithTouches && anyFingerHeld);
        // A press and release of the real button inside one frame cannot happen (one transition per
        // frame), so "down" and "up" follow from the held state alone.
        s.down[b] = now && !s.held[b];
        s.up[b] = !now && s.held[b];
        s.held[b] = now;
    }
    // Taken after the touches have set the position, so finger movement reaches "Mouse X" and
    // "Mouse Y" too.
    s.mouseDelta = s.mousePosition - s.mousePositionLastFrame;
    s.mousePositionLastFrame = s.mousePosition;
    s.scrollDelta = s.pendingScroll;
    s.pendingScroll = Vector2();
}

bool ValidId(int id, const char* what) {
    // Fingers have no upper limit, but below zero only -1 to -3 pass: -4 is logged and the caller
    // drops the call.
    if (id >= 0 || IsMouse(id)) return true;
    Log::Warning(std::string("InputScript.") + what + ": no pointer has the id " + std::to_string(id));
    return false;
}

// The running Player's input with its frame step hooked in; null without a Player.
InputState* Attached() {
    Player* p = Player::Current();
    if (!p) return nullptr;
    InputState& s = p->Service<InputState>();
    if (!s.attached) {
        s.attached = true;
        // The hook keeps a reference to the state, so the service must stay at the same address
        // for as long as the hook can run.
        p->AddHook(FramePhase::BeforeUpdate, [&s] {
            Advance(s);
            EventSystem::ProcessCurrent();
            // After the screen controls, so a press they took (a held inventory tile) is known to the
            // colliders' handlers.
            MouseEvents::Process();
        });
    }
    return &s;
}

// Game-code queries hook the frame step in, as the first look at the input starts the Player taking it.
const InputState& Looked() {
    const InputState* s = Attached();
    return s ? *s : Idle();
}

void Enqueue(InputState& s, ActionKind kind, int id, Vector2 position) {
    s.queue.push_back(Action{kind, id, position});
}

}  // namespace

namespace detail {

void AttachInputToPlayer() {
    Attached();
}

bool RealMouseButton(int button) {
    // The range test comes first because the array has three entries. Read is used so that asking
    // does not install the frame step.
    return button >= 0 && button < 3 && Read().realHeld[button];
}
bool RealMouseButtonDown(int button) {
    return button >= 0 && button < 3 && Read().realDown[button];
}
bool RealMouseButtonUp(int button) {
    return button >= 0 && button < 3 && Read().realUp[button];
}

}  // namespace detail

int Input::touchCount() {
    return static_cast<int>(Looked().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = Looked().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) throw std::out_of_range("Index out of bounds.");
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Refers to the list that Advance clears and refills, so copy what must outlast the frame.
    return Looked().touches;
}

bool Input::GetMouseButton(int button) {
    // Fetched ahead of the range test, so even a query for an unknown button hooks the frame step
    // in.
    const InputState& s = Looked();
    return button >= 0 && button < 3 && s.held[button];
}

bool Input::GetMouseButtonDown(int button) {
    const InputState& s = Looked();
    return button >= 0 && button < 3 && s.down[button];
}

bool Input::GetMouseButtonUp(int button) {
    const InputState& s = Looked();
    return button >= 0 && button < 3 && s.up[button];
}

Vector3 Input::mousePosition() {
    return Vector3(Looked().mousePosition, 0.0f);
}

Vector2 Input::mouseScrollDelta() {
    return Looked().scrollDelta;
}

float Input::GetAxis(std::string_view axisName) {
    const InputState& s = Looked();
    if (axisName == "Mouse ScrollWheel") return s.scrollDelta.y * scrollWheelSensitivity;
    if (axisName == "Mouse X") return s.mouseDelta.x * mouseSensitivity;
    if (axisName == "Mouse Y") return s.mouseDelta.y * mouseSensitivity;
    throw std::invalid_argument("Input Axis " + std::string(axisName) + " is not setup.");
}

bool Input::simulateMouseWithTouches() {
    return Read().simulateMouseWithTouches;
}
void Input::set_simulateMouseWithTouches(bool value) {
    // Felt at the next Advance: switching it off while a finger alone holds button 0 gives an "up"
    // on that frame.
    if (InputState* s = PerPlayer<InputState>()) s->simulateMouseWithTouches = value;
}

void InputScript::PressPointer(int pointerId, Vector2 position) {
    if (!ValidId(pointerId, "PressPointer")) return;
    InputState* s = PerPlayer<InputState>();
    if (!s) return;
    // Checked against the queued future, not the current touches: Press, Release, Press in a row
    // is accepted and spreads over three frames.
    if (s->scriptedHeld.count(pointerId)) {
        Log::Warning("InputScript.PressPointer: pointer " + std::to_string(pointerId) + " is already down");
        return;
    }
    s->scriptedHeld.insert(pointerId);
    Attached();
    Enqueue(*s, ActionKind::Press, pointerId, position);
}

void InputScript::MovePointer(int pointerId, Vector2 position) {
    if (!ValidId(pointerId, "MovePointer")) return;
    // Not checked against scriptedHeld, since the mouse also moves with no button held; Apply
    // ignores moves of fingers that are not down.
    if (InputState* s = Attached()) Enqueue(*s, ActionKind::Move, pointerId, position);
}

void InputScript::ReleasePointer(int pointerId) {
    if (!ValidId(pointerId, "ReleasePointer")) return;
    InputState* s = PerPlayer<InputState>();
    if (!s) return;
    // erase returns how many ids it removed, so zero means the pointer was not down.
    if (!s->scriptedHeld.erase(pointerId)) {
        Log::Warning("InputScript.ReleasePointer: pointer " + std::to_string(pointerId) + " is not down");
        return;
    }
    Attached();
    Enqueue(*s, ActionKind::Release, pointerId, Vector2());
}

void InputScript::CancelPointer(int pointerId) {
    if (!ValidId(pointerId, "CancelPointer")) return;
    InputState* s = PerPlayer<InputState>();
    if (!s) return;
    if (!s->scriptedHeld.erase(pointerId)) {
        Log::Warning("InputScript.CancelPointer: pointer " + std::to_string(pointerId) + " is not down");
        return;
    }
    Attached();
    // A finger then ends as Canceled; for a mouse button Apply treats this like a release.
    Enqueue(*s, ActionKind::Cancel, pointerId, Vector2());
}

void InputScript::Scroll(Vector2 delta) {
    // Summed outside the queue, so waiting pointer actions do not delay the wheel.
    if (InputState* s = Attached()) s->pendingScroll += delta;
}

}  // namespace engine
