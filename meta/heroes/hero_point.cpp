/*
 * Pulses the highlight of a battlefield spot and turns a press and release on it into the choice
 * of the active point. StartHighlight registers the object with TimeManager, which drives OnUpdate
 * until EndHighlight removes it. Disabling the object ends both the highlight and a half-finished
 * press.
 */
#include "meta/heroes/hero_point.h"

#include <cmath>

#include "battle/flow/war_manager.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"
#include "frameworks/time/time_manager.h"
#include "meta/heroes/hero_points_manager.h"

namespace Tovarin {

void HeroPoint::Construct() {
    LifetimeBehaviour::Construct();
    colorPropertyID = engine::Shader::PropertyToID(colorPropertyName);
}

void HeroPoint::StartHighlight() {
    TimeManagement::TimeManager::AddUpdatable(this);
    highlighted = true;
    if (engine::Renderer* renderer = highlightRenderer.get()) renderer->set_enabled(true);
}

void HeroPoint::EndHighlight() {
    TimeManagement::TimeManager::RemoveUpdatable(this);
    highlighted = false;
    if (engine::Renderer* renderer = highlightRenderer.get()) renderer->set_enabled(false);
}

void HeroPoint::OnDisable() {
    // Without this, a press made before hiding could pair with a release after the point is shown
    // again.
    pressed = false;
    if (highlighted) EndHighlight();
}

void HeroPoint::OnUpdate() {
    engine::Renderer* renderer = highlightRenderer.get();
    if (!renderer) return;
    float t = static_cast<float>(engine::Time::time());
    engine::Color color = highlightColor;
    // Maps the sine's -1 to 1 onto an alpha of 0 to 1; at t = 0 it is 0.5.
    color.a = (std::sin(t) + 1) / 2;
    propertyBlock.SetColor(colorPropertyID, color);
    renderer->SetPropertyBlock(propertyBlock);
}

void HeroPoint::OnMouseDown() {
    pressed = true;
}

void HeroPoint::OnMouseUp() {
    // The pointer is tested again at release, so a press that slides off the box is no tap.
    bool tapped = pressed && PointerOver();
    pressed = false;
    if (!tapped) return;
    // The hero is placed between battles only.
    WarManager* war = WarManager::Instance();
    if (war && war->IsWarRunning()) return;
    if (HeroPointsManager* points = HeroPointsManager::Instance()) points->SetActivePoint(this);
}

bool HeroPoint::PointerOver() const {
    engine::Collider* box = GetComponent<engine::Collider>();
    engine::Camera* camera = engine::Camera::main();
    if (!box || !camera) return false;
    engine::RaycastHit hit;
    // Tests this collider alone, so other colliders in front do not block the tap.
    return box->Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                        engine::Mathf::Infinity);
}

}  // namespace Tovarin
