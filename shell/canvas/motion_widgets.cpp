/*
 * Drives the small widgets by recomputing a rotation, position or size in OnUpdate. Each widget
 * subscribes to updates in OnEnable and unsubscribes in OnDisable, so a disabled one keeps its
 * last value. Apart from the rotation, which accumulates, results depend only on the current
 * inputs, so changed sizes or references take effect on the next update.
 */
#include "shell/canvas/motion_widgets.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

using TimeManagement::DisableUpdates;
using TimeManagement::EnableUpdates;

void ZRotation::OnEnable() {
    EnableUpdates(this);
}
void ZRotation::OnDisable() {
    DisableUpdates(this);
}
void ZRotation::OnUpdate() {
    transform().Rotate(engine::Vector3(0, 0, speed * engine::Time::deltaTime()));
}

void SinMovement::OnEnable() {
    EnableUpdates(this);
}
void SinMovement::OnDisable() {
    DisableUpdates(this);
}
void SinMovement::OnUpdate() {
    // Computed from the absolute time, so frame lengths add no drift; the result stays within plus
    // or minus amplitude and replaces the whole local position, x and z included.
    const float offset = amplitude * std::sin(static_cast<float>(engine::Time::unscaledTime()) * speed);
    transform().set_localPosition(engine::Vector3(0, offset, 0));
}

void SliderSizeCloner::Construct() {
    LifetimeBehaviour::Construct();
    // Overwrites a selfRect set earlier with the rectangle of this widget's own object.
    selfRect = gameObject().GetComponent<engine::RectTransform>();
}
void SliderSizeCloner::OnEnable() {
    EnableUpdates(this);
}
void SliderSizeCloner::OnDisable() {
    DisableUpdates(this);
}
void SliderSizeCloner::OnUpdate() {
    engine::RectTransform* self = selfRect.get();
    const engine::RectTransform* reference = referenceSize.get();
    if (!self || !reference) return;
    const float width = reference->rect().width;
    // A reference 120 wide gives a size delta of (120, 0) and a position of (-120, 0).
    self->set_sizeDelta(engine::Vector2(width, 0));
    self->set_anchoredPosition(engine::Vector2(-width, 0));
}

void FitToRect::OnEnable() {
    EnableUpdates(this);
}
void FitToRect::OnDisable() {
    DisableUpdates(this);
}
void FitToRect::OnUpdate() {
    engine::Image* target = image.get();
    // A zero height would make the aspect's division below invalid.
    if (!target || spriteSize.y == 0.0f) return;
    engine::RectTransform* fill = fillRect.get();
    if (!fill) {
        fill = transform().root()->gameObject().GetComponent<engine::RectTransform>();
    }
    engine::RectTransform* rect = target->gameObject().GetComponent<engine::RectTransform>();
    if (!fill || !rect || fill->rect().height == 0.0f) return;
    const float aspect = spriteSize.x / spriteSize.y;
    const float width = fill->rect().width;
    const float height = fill->rect().height;
    // The larger of the two possible scales wins, so the image covers the rectangle and may stick
    // out on one axis.
    if (width / height > aspect)
        rect->set_sizeDelta(engine::Vector2(width, width / aspect));
    else
        rect->set_sizeDelta(engine::Vector2(aspect * height, height));
}

}  // namespace Tovarin
