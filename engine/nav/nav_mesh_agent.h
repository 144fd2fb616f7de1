#pragma once

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// The last upright facing an agent turned to and its heading angle (radians about the vertical): an
// agent that still faces that way next step needs no angle worked out of its facing.
struct NavTurnMemo {
    Quaternion result;
    float heading = 0.0f;
    bool valid = false;
};

// How much an agent gives way to others. Every kind but NoObstacleAvoidance behaves the same here: the
// agent keeps apart from its neighbours. With NoObstacleAvoidance it walks straight through them, while
// they still give way to it.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

// Walks its object over the NavMesh's ground plane (y = 0) toward a destination. NavMesh::Step moves
// every enabled agent once per frame (see nav_mesh.h for the order and the phase); the agent's transform
// position is the agent's position, so whatever else moves the object is picked up on the next step.
//
// An agent is on the mesh while it is enabled, its object active and its ground position inside the
// mesh bounds. Off the mesh it neither moves nor blocks others and refuses destinations. Disabling it
// drops its path and velocity.
class NavMeshAgent final : public Behaviour {
  public:
    ~NavMeshAgent() override;

    bool isOnNavMesh() const;

    // Heads for the nearest point of the mesh to target (ground plane, kept radius away from the edges).
    // False, and nothing changes, while the agent is not on the mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    // Paths are straight lines on the open plane, so they never wait to be computed.
    bool pathPending() const { return false; }
    // Ground distance to the destination; 0 without a path.
    float remainingDistance() const;
    void ResetPath();

    // Puts the agent at position (height 0) at once, also while it is disabled, and drops its path and
    // velocity. False, without moving, when position is outside the mesh bounds.
    bool Warp(Vector3 position);

    // A stopped agent brakes and stays where it is, keeping its path; it is still pushed by others.
    bool isStopped() const { return isStopped_; }
    void set_isStopped(bool value) { isStopped_ = value; }

    // The agent's own motion (world units per second, horizontal); pushes from neighbours are not in it.
    Vector3 velocity() const { return velocity_; }

    // Top speed in world units per second (not below 0).
    float speed() const { return speed_; }
    void set_speed(float value);
    // Change of velocity per second, when speeding up and when braking (not below 0).
    float acceleration() const { return acceleration_; }
    void set_acceleration(float value);
    // Turning toward the motion, degrees per second (not below 0).
    float angularSpeed() const { return angularSpeed_; }
    void set_angularSpeed(float value);
    // Arrival is this close to the destination (not below 0).
    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float value);
    // Agents keep their centres at least the sum of their radii apart (not below 0).
    float radius() const { return radius_; }
    void set_radius(float value);
    // 0..99; in a clash the lower value gives way less.
    int avoidancePriority() const { return avoidancePriority_; }
    void set_avoidancePriority(int value);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
    void set_obstacleAvoidanceType(ObstacleAvoidanceType value) { obstacleAvoidanceType_ = value; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMesh;

    NavTurnMemo turnMemo_;

    Vector3 destination_{};
    bool hasPath_ = false;
    bool isStopped_ = false;
    Vector3 velocity_{};
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    int avoidancePriority_ = 50;
    ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
};

}  // namespace engine
