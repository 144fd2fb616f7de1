#pragma once

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"

namespace engine {

// A box in its object's space (centre and size), turned and scaled with the object.
class BoxCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void set_center(Vector3 value);
    Vector3 size() const { return size_; }
    // Negative components are taken as their magnitude.
    void set_size(Vector3 value);

    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const override;
    void SyncTransform() override;

  private:
    Vector3 center_{};
    Vector3 size_{1.0f, 1.0f, 1.0f};
    // World placement as of the last sync.
    Vector3 worldCenter_{};
    Quaternion worldRotation_ = Quaternion::identity;
    Vector3 halfExtents_{0.5f, 0.5f, 0.5f};
};

}  // namespace engine
