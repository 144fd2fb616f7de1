/*
 * Keeps a collider registered with the physics world while it is enabled, and checks its layer
 * number.
 */
#include "engine/physics/collider.h"

#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Also runs after OnDisable has removed the collider, so Remove has to accept one that is not
    // registered.
    PhysicsWorld::Remove(this);
}

void Collider::set_layer(int layer) {
    if (layer < 0 || layer >= LayerMask::layerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    layer_ = layer;
}

void Collider::OnEnable() {
    // Placement is refreshed before registration, so queries never meet an outdated position.
    SyncTransform();
    PhysicsWorld::Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Remove(this);
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
