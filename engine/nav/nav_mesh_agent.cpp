/*
 * Keeps an agent's path state and settings, which NavMesh::Step reads to move it. Enabling adds
 * the agent to the mesh's list, and disabling removes it and clears its path and velocity.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {
// Finite values only, never below 0: a NaN speed would poison every position it touches.
void SetNonNegative(float& field, float value) {
    if (std::isfinite(value)) field = std::max(value, 0.0f);
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // The list holds raw pointers, so a destroyed agent must not stay in it; Remove ignores one
    // already taken out.
    NavMesh::Remove(this);
}

void NavMeshAgent::OnEnable() {
    NavMesh::Add(this);
}

void NavMeshAgent::OnDisable() {
    NavMesh::Remove(this);
    ResetPath();
    velocity_ = Vector3::zero;
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && NavMesh::Contains(transform().position());
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.z) || !isOnNavMesh()) return false;
    // Targets outside are pulled in: with bounds ending at x = 100 and radius 0.5, x = 150 becomes
    // 99.5. A refused target leaves the earlier path in place.
    destination_ = NavMesh::ClosestPoint(target, radius_);
    hasPath_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    Vector3 p = transform().position();
    // Measured on the ground plane to the destination itself, without subtracting the stopping
    // distance.
    float dx = destination_.x - p.x, dz = destination_.z - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!NavMesh::Contains(position)) return false;
    transform().set_position(Vector3(position.x, 0.0f, position.z));
    ResetPath();
    velocity_ = Vector3::zero;
    return true;
}

void NavMeshAgent::set_speed(float value) {
    SetNonNegative(speed_, value);
}
void NavMeshAgent::set_acceleration(float value) {
    SetNonNegative(acceleration_, value);
}
void NavMeshAgent::set_angularSpeed(float value) {
    SetNonNegative(angularSpeed_, value);
}
void NavMeshAgent::set_stoppingDistance(float value) {
    SetNonNegative(stoppingDistance_, value);
}
void NavMeshAgent::set_radius(float value) {
    SetNonNegative(radius_, value);
}
void NavMeshAgent::set_avoidancePriority(int value) {
    // Step weighs pushes by priority + 1, so a minimum of 0 keeps every weight positive.
    avoidancePriority_ = std::clamp(value, 0, 99);
}

}  // namespace engine
