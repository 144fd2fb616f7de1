#pragma once

#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Transform;

// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;          // unit length, facing the ray's origin
    float distance = 0.0f;   // along the ray, in world units
    Ref<Collider> collider;  // null once the collider is destroyed

    // The hit collider's transform, or null when there is no (live) collider.
    Transform* transform() const;
};

}  // namespace engine
