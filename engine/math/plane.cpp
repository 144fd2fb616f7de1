/*
 * Finds where a ray meets a plane by solving the plane equation for the distance along the ray.
 */
#include "engine/math/plane.h"

#include "engine/math/mathf.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    // Strict, so an origin exactly on the plane gives 0 and counts as a miss.
    return enter > 0.0f;
}

}  // namespace engine
