#pragma once

#include "engine/physics/physics_queries.h"

namespace engine {

// Read-only view of the frame clock that the Player keeps current. All zero when no Player runs.
struct Time {
    static float deltaTime();  // scaled; the fixed step while inside FixedUpdate
    static float unscaledDeltaTime();
    static double time();          // scaled seconds since start
    static double unscaledTime();  // real seconds since start
    static double realtimeSinceStartup();
    static long frameCount();
    static float timeScale();
    static void setTimeScale(float value);  // negative values are refused (clamped to 0)
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float value);
    static float maximumDeltaTime();
    static bool inFixedTimeStep();
};

// The manual physics step. FixedUpdate steps the physics world automatically unless autoSimulation is
// off. The ray queries (Raycast, RaycastAll, ...) come from PhysicsQueries.
struct Physics : PhysicsQueries {
    static bool autoSimulation();
    static void setAutoSimulation(bool value);
    // Counts the step, then the physics world takes it.
    static void Simulate(float step);
    // Totals of the steps taken since the Player started, for tools and tests.
    static double simulatedTime();
    static long simulateCount();
    static float lastStep();
};

struct Application {
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool isPlaying();
    static void Quit();
};

}  // namespace engine
