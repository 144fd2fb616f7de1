#pragma once

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

// Tweens of a transform's placement, with the transform as their target: Tweens::KillAll(&transform)
// stops them, and destroying its object kills them silently.
Tween TweenScale(Transform& transform, Vector3 to, float duration);
Tween TweenScale(Transform& transform, float uniformTo, float duration);
Tween TweenLocalPosition(Transform& transform, Vector3 to, float duration);
Tween TweenPosition(Transform& transform, Vector3 worldTo, float duration);
// World rotation, along the shorter arc.
Tween TweenRotation(Transform& transform, Quaternion worldTo, float duration);
Tween TweenRotation(Transform& transform, Vector3 worldEulerTo, float duration);
Tween TweenLocalRotation(Transform& transform, Quaternion to, float duration);

}  // namespace engine
