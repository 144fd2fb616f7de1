#pragma once

#include <vector>

namespace engine {

class Collider;

// The colliders that queries can hit: the running Player's, in instance-id order so that results
// never depend on the order objects were enabled in.
class PhysicsWorld {
  public:
    static void Add(Collider* collider);
    static void Remove(Collider* collider);
    static const std::vector<Collider*>& colliders();

    // The step Physics::Simulate runs: every collider takes its placement from its transform.
    static void Step(float step);
};

}  // namespace engine
