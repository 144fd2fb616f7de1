#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
}  // namespace

void BoxCollider::set_center(Vector3 value) {
    center_ = value;
    SyncTransform();
}

void BoxCollider::set_size(Vector3 value) {
    size_ = Abs(value);
    SyncTransform();
}

void BoxCollider::SyncTransform() {
    const Transform& t = transform();
    Vector3 scale = Abs(t.lossyScale());
    worldRotation_ = t.rotation();
    worldCenter_ = t.TransformPoint(center_);
    halfExtents_ = Vector3::Scale(size_, scale) * 0.5f;
}

Bounds BoxCollider::bounds() const {
    // The axis-aligned box around the turned one: each world axis gathers the turned half extents.
    Vector3 axes[3] = {worldRotation_ * Vector3::right, worldRotation_ * Vector3::up,
                       worldRotation_ * Vector3::forward};
    Vector3 extents;
    for (int world = 0; world < 3; ++world) {
        float sum = 0.0f;
        for (int local = 0; local < 3; ++local) sum += std::fabs(axes[local][world]) * halfExtents_[local];
        extents[world] = sum;
    }
    return Bounds(worldCenter_, extents * 2.0f);
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    // Slab test in the box's own axes; the half extents are already in world units, so distances match.
    Quaternion toLocal = Quaternion::Inverse(worldRotation_);
    Vector3 origin = toLocal * (ray.origin - worldCenter_);
    Vector3 direction = toLocal * ray.direction;
    float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = direction[axis], h = halfExtents_[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
        }
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // Inside the box (or behind it): a query ray that starts in a shape ignores that shape.
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    Vector3 localNormal;
    localNormal[nearAxis] = direction[nearAxis] > 0.0f ? -1.0f : 1.0f;
    hitInfo.distance = tNear;
    hitInfo.point = ray.GetPoint(tNear);
    hitInfo.normal = worldRotation_ * localNormal;
    hitInfo.collider = Ref<Collider>(const_cast<BoxCollider*>(this));
    return true;
}

}  // namespace engine
