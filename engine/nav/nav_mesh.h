#pragma once

#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace engine {

class NavMeshAgent;

// The walkable world: a flat ground plane at y = 0 limited to a rectangle on X (Rect.x) and Z (Rect.y),
// edges included, and the enabled agents on it.
//
// Step runs once per frame in the Player's AfterUpdate phase (after Update and routines, before
// LateUpdate), by scaled frame time, so pause stops the agents and speed-up hurries them; it is hooked
// in when the first agent is enabled. A step:
//   1. takes every enabled agent on the mesh, in instance-id order, with its ground position;
//   2. steers each on its own: velocity turns toward the destination (braking in time to stop there) by
//      at most acceleration x dt, never faster than speed; the agent moves, lands exactly on its
//      stopping point instead of passing it, and turns toward its motion by at most angularSpeed x dt;
//   3. separates: every pair closer than the sum of their radii is pushed apart along the line between
//      them by the overlap, split by avoidance priority (weights priority + 1, so the lower value moves
//      less); NoObstacleAvoidance agents take none of the push. Neighbours come from a uniform grid of
//      cells two largest radii wide, so the cost grows with the number of agents, not with its square;
//   4. keeps every agent at least its radius inside the bounds and writes the transforms (height 0).
// Pushes are summed in fixed point, so a step's result does not depend on the order agents were
// created or enabled in, only on their positions and settings (bit for bit).
class NavMesh {
  public:
    static constexpr Rect defaultBounds = Rect(-100.0f, -100.0f, 200.0f, 200.0f);

    // Set by the scene, for the running Player (each one starts with defaultBounds; without a Player
    // nothing is kept). A rectangle with a non-finite or negative side throws std::invalid_argument.
    static Rect bounds();
    static void SetBounds(Rect bounds);
    // Ground position (x, z) within the bounds, edges included.
    static bool Contains(Vector3 position);
    // The nearest point at least `margin` inside the bounds (the centre line when they are narrower).
    static Vector3 ClosestPoint(Vector3 position, float margin = 0.0f);

    // Moves every agent by deltaTime seconds; nothing for deltaTime <= 0.
    static void Step(float deltaTime);
    // The enabled agents, in instance-id order.
    static const std::vector<NavMeshAgent*>& agents();

  private:
    friend class NavMeshAgent;
    static void Add(NavMeshAgent* agent);
    static void Remove(NavMeshAgent* agent);
};

}  // namespace engine
