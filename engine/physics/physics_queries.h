#pragma once

#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Ray queries against the enabled colliders of active objects. They see the collider placements of the
// last physics step (Physics::Simulate), of the last SyncTransforms, or from when a collider was enabled
// or resized, whichever came last: a collider whose object moves is found at its new place after the
// next step. A ray that starts inside a box does not hit that box. Reached as Physics::Raycast etc.
struct PhysicsQueries {
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // The nearest hit on a layer in layerMask within maxDistance; equal distances go to the older
    // collider. A zero direction, a non-positive or NaN maxDistance, or a non-finite origin hit nothing.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    // Every hit, nearest first (equal distances: older collider first).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);

    // Takes every collider's placement from its transform now, without a step.
    static void SyncTransforms();
};

}  // namespace engine
