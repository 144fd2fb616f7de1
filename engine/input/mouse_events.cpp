/*
 * Sends the press, drags and release of button 0 to the handlers on the object hit by a ray
 * through the pointer. Process casts that ray only on the frame of the press and keeps the object
 * per Player; drags and the release go to the kept object without another cast.
 */
#include "engine/input/mouse_events.h"

#include "engine/camera/camera.h"
#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/raycast_hit.h"
#include "engine/time/player_registry.h"

namespace engine {

namespace {

struct MouseState {
    // Reads as null once the object is destroyed, and Send then does nothing.
    Ref<GameObject> pressed;
};

// The object whose collider is first under the pointer, through the main camera.
GameObject* ObjectUnderPointer() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector3 pointer = Input::mousePosition();
    // The far edges count as outside: at a width of 800, x = 800 is off the screen.
    if (pointer.x < 0 || pointer.y < 0 || pointer.x >= static_cast<float>(Screen::width()) ||
        pointer.y >= static_cast<float>(Screen::height()))
        return nullptr;
    RaycastHit hit;
    float reach = camera->farClipPlane() - camera->nearClipPlane();
    if (!PhysicsQueries::Raycast(camera->ScreenPointToRay(pointer), hit, reach)) return nullptr;
    Collider* collider = hit.collider.get();
    return collider ? &collider->gameObject() : nullptr;
}

template <class F>
void Send(GameObject* target, F&& call) {
    if (target) ExecuteEvents::Execute<IMouseHandler>(target, std::forward<F>(call));
}

}  // namespace

GameObject* MouseEvents::pressedObject() {
    Player* player = Player::Current();
    const MouseState* state = player ? player->FindService<MouseState>() : nullptr;
    return state ? state->pressed.get() : nullptr;
}

void MouseEvents::Process() {
    MouseState* state = PerPlayer<MouseState>();
    if (!state) return;
    if (Input::GetMouseButtonDown(0)) {
        GameObject* target = ObjectUnderPointer();
        // Stored before the handlers run, so pressedObject is already right inside OnMouseDown. A
        // miss stores null, which silences the drags and release that follow.
        state->pressed = target;
        Send(target, [](IMouseHandler& h) { h.OnMouseDown(); });
    } else if (Input::GetMouseButtonUp(0)) {
        GameObject* target = state->pressed.get();
        state->pressed.reset();
        Send(target, [](IMouseHandler& h) { h.OnMouseUp(); });
    } else if (Input::GetMouseButton(0)) {
        Send(state->pressed.get(), [](IMouseHandler& h) { h.OnMouseDrag(); });
    }
}

}  // namespace engine
