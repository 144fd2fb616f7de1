/*
 * Builds tweens of a transform's scale, position and rotation by handing Tweens::To a getter, a
 * setter, an end value and a duration. The transform is also passed as the target, which ties each
 * tween to its life and lets it be found later. The uniform-scale and Euler overloads only convert
 * their argument and call the matching version.
 */
#include "engine/tween/transform_tweens.h"

namespace engine {

// The closures hold a raw pointer: a tween is only stepped while its target lives.

Tween TweenScale(Transform& transform, Vector3 to, float duration) {
    Transform* t = &transform;
    return Tweens::To<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, to, duration);
}

Tween TweenScale(Transform& transform, float uniformTo, float duration) {
    return TweenScale(transform, Vector3(uniformTo, uniformTo, uniformTo), duration);
}

Tween TweenLocalPosition(Transform& transform, Vector3 to, float duration) {
    Transform* t = &transform;
    return Tweens::To<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, to, duration);
}

Tween TweenPosition(Transform& transform, Vector3 worldTo, float duration) {
    Transform* t = &transform;
    // Getter and setter must use the same space as the end value, or the tween would jump under a
    // moved parent.
    return Tweens::To<Vector3>(
        t, [t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, worldTo, duration);
}

Tween TweenRotation(Transform& transform, Quaternion worldTo, float duration) {
    Transform* t = &transform;
    return Tweens::To<Quaternion>(
        t, [t] { return t->rotation(); }, [t](Quaternion q) { t->set_rotation(q); }, worldTo, duration);
}

Tween TweenRotation(Transform& transform, Vector3 worldEulerTo, float duration) {
    // A quaternion holds an orientation, not a count of turns, so extra full turns in the angles
    // add no spinning.
    return TweenRotation(transform, Quaternion::Euler(worldEulerTo), duration);
}

Tween TweenLocalRotation(Transform& transform, Quaternion to, float duration) {
    Transform* t = &transform;
    return Tweens::To<Quaternion>(
        t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->set_localRotation(q); }, to, duration);
}

}  // namespace engine
