/*
 * Turns presses, touches and the wheel into camera movement, one step per PassiveAct call. A press
 * settles whether its drag may pan; two fingers then zoom, or a held pointer pans, and after that
 * the rig is clamped and the wheel applied. Pan and ClampRig move the rig node, while Zoom sets
 * the camera's local position from currentZoom. touchStart, isPan and isZooming carry a gesture
 * from one call to the next.
 */
#include "battle/camera/pan_zoom_ability.h"

#include <cmath>

#include "battle/camera/camera_unit.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/time/time.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

bool OnFightPage() {
    UIStateController* screens = UIStateController::Instance();
    UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
    return state && state->name == PanZoomAbility::fightPage;
}

// Below this a line of sight is taken as level: it never meets the rig's height.
constexpr float levelSight = 1e-6f;

}  // namespace

void PanZoomAbility::PassiveAct() {
    // The early return skips the clamp and the wheel as well, so the rig keeps its place on other
    // pages.
    if (!OnFightPage()) return;

    if (engine::Input::GetMouseButtonDown(0)) {
        touchStart = engine::Input::mousePosition();
        engine::RectTransform* buttons = spellGroup.get();
        isPan = !(buttons && buttons->RectangleContainsScreenPoint(static_cast<engine::Vector2>(touchStart)));
    }

    int touchCount = engine::Input::touchCount();
    if (touchCount == 2) {
        isZooming = true;
        engine::Touch first = engine::Input::GetTouch(0);
        engine::Touch second = engine::Input::GetTouch(1);
        // The earlier finger distance is rebuilt from each touch's delta. A spread from 300 to 400
        // px in a 1/16 s frame passes 6.25 to Zoom.
        engine::Vector2 firstBefore = first.position - first.deltaPosition;
        engine::Vector2 secondBefore = second.position - second.deltaPosition;
        float previous = (firstBefore - secondBefore).magnitude();
        float current = (first.position - second.position).magnitude();
        Zoom((current - previous) * engine::Time::deltaTime());
    } else if (!isZooming && engine::Input::GetMouseButton(0) && isPan) {
        Pan(engine::Input::mousePosition());
    }

    // Cleared after the pan check, so the frame in which the last finger lifts cannot pan either.
    if (touchCount == 0) isZooming = false;

    ClampRig();
    Zoom(engine::Input::GetAxis("Mouse ScrollWheel"));
}

void PanZoomAbility::Pan(engine::Vector3 pointer) {
    CameraUnit* owner = Unit();
    float h = owner ? owner->transform().position().y : 0.0f;
    float width = static_cast<float>(engine::Screen::width());
    // Both axes divide by the width, so a pixel is worth the same distance each way: at height 24
    // on 1920 px, 100 px is 2.5 units.
    float dy = h * 2.0f * (touchStart.y - pointer.y) / width;
    float dx = h * 2.0f * (touchStart.x - pointer.x) / width;
    touchStart = pointer;
    engine::Transform* rig = t.get();
    if (!rig) return;
    engine::Vector3 flatForward = rig->forward();
    // Without flattening and normalizing, a pitched rig would change height and cover less ground
    // per pixel.
    flatForward.y = 0.0f;
    flatForward = flatForward.normalized();
    rig->set_position(rig->position() + flatForward * dy + rig->right() * dx);
}

void PanZoomAbility::ClampRig() {
    engine::Transform* rig = t.get();
    if (!rig) return;
    engine::Vector3 p = rig->position();
    p.x = engine::Mathf::Clamp(p.x, minimum.x, maximum.x);
    p.z = engine::Mathf::Clamp(p.z, minimum.z, maximum.z);
    p.y = rigHeight;
    rig->set_position(p);
}

void PanZoomAbility::Zoom(float v) {
    CameraUnit* owner = Unit();
    engine::Camera* view = owner ? owner->camera.get() : nullptr;
    engine::Transform* placement = view ? &view->transform() : nullptr;
    engine::Vector3 dir;
    if (placement) {
        engine::Transform* parent = placement->parent();
        dir = parent ? parent->InverseTransformDirection(placement->forward()) : placement->forward();
    }

    // The value is stored before the exit below, so zoom input still counts when the camera cannot
    // move.
    currentZoom = engine::Mathf::Clamp01(currentZoom + zoomSpeed * v);

    // A level line of sight never reaches a height; the camera stays where it is.
    if (!placement || std::fabs(dir.y) < levelSight) return;
    // Dividing by dir.y makes the height exact whichever way the camera looks: dir (0, -0.8, 0.6)
    // with zoomOutMax 8 gives (0, 8, -6), above and behind the rig.
    placement->set_localPosition(
        engine::Vector3::Lerp(dir * (zoomOutMin / dir.y), dir * (zoomOutMax / dir.y), currentZoom));
}

void PanZoomAbility::OnDeactivated() {
    Ability::OnDeactivated();
    currentZoom = 0.0f;
    // The default camera is this unit's camera: the game-state controller's camera unit is this unit.
    CameraUnit* owner = Unit();
    if (engine::Camera* view = owner ? owner->camera.get() : nullptr)
        view->transform().set_localPosition(engine::Vector3::zero);
}

}  // namespace Tovarin
