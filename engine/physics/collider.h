#pragma once

#include "engine/core/game_object.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// A shape that ray queries can hit while it is enabled and its object is active.
//
// The collision layer lives on the collider, not on the game object: a game object's layer only ever
// matters to the queries, and keeping it here leaves the object model alone.
class Collider : public Behaviour {
  public:
    ~Collider() override;

    // 0..31; other values throw std::out_of_range.
    int layer() const { return layer_; }
    void set_layer(int layer);

    // The world-space box around the shape, as of the last sync.
    virtual Bounds bounds() const = 0;
    // This collider alone, as of the last sync.
    virtual bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const = 0;

    // Takes the placement from the transform (the physics world calls this on every step).
    virtual void SyncTransform() = 0;

  protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

  private:
    int layer_ = 0;
};

}  // namespace engine
