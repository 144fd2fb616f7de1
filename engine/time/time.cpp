/*
 * Forwards static getters and setters to the clock of the current Player and holds no state of its
 * own. The Player is looked up again on each call, so values follow whichever one is current;
 * without one, getters return fixed defaults and setters do nothing. Physics::Simulate also drives
 * the physics world after booking the step in that clock.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/time/player.h"

namespace engine {

namespace {
Player::Clock* C() {
    Player* p = Player::Current();
    return p ? &p->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    return C() ? C()->deltaTime : 0.0f;
}
float Time::unscaledDeltaTime() {
    return C() ? C()->unscaledDeltaTime : 0.0f;
}
double Time::time() {
    return C() ? C()->time : 0.0;
}
double Time::unscaledTime() {
    return C() ? C()->unscaledTime : 0.0;
}
double Time::realtimeSinceStartup() {
    return unscaledTime();
}
long Time::frameCount() {
    return C() ? C()->frameCount : 0;
}
float Time::timeScale() {
    return C() ? C()->timeScale : 1.0f;
}
void Time::setTimeScale(float value) {
    // With 0 as the first argument a NaN also becomes 0, because std::max keeps its first argument
    // when the comparison is false.
    if (C()) C()->timeScale = std::max(0.0f, value);
}
float Time::fixedDeltaTime() {
    return C() ? C()->fixedDeltaTime : 0.02f;
}
void Time::setFixedDeltaTime(float value) {
    // A zero step would stall the fixed loop; keep a sane floor.
    if (C()) C()->fixedDeltaTime = std::max(value, 0.0001f);
}
float Time::maximumDeltaTime() {
    return C() ? C()->maximumDeltaTime : 1.0f / 3.0f;
}
bool Time::inFixedTimeStep() {
    return C() && C()->inFixedStep;
}

bool Physics::autoSimulation() {
    return C() ? C()->autoSimulation : true;
}
void Physics::setAutoSimulation(bool value) {
    if (C()) C()->autoSimulation = value;
}
void Physics::Simulate(float step) {
    if (!C() || step <= 0) return;
    // The totals change before the world steps, so code that reads them during the step finds it
    // counted.
    C()->simulatedTime += step;
    C()->simulateCount += 1;
    C()->lastSimulateStep = step;
    PhysicsWorld::Step(step);
}
double Physics::simulatedTime() {
    return C() ? C()->simulatedTime : 0.0;
}
long Physics::simulateCount() {
    return C() ? C()->simulateCount : 0;
}
float Physics::lastStep() {
    return C() ? C()->lastSimulateStep : 0.0f;
}

int Application::targetFrameRate() {
    return C() ? C()->targetFrameRate : -1;
}
void Application::setTargetFrameRate(int fps) {
    if (C()) C()->targetFrameRate = fps;
}
bool Application::isPlaying() {
    // A Player that was asked to quit counts as not playing even while it is still current.
    return Player::Current() && !Player::Current()->quitRequested();
}
void Application::Quit() {
    if (Player* p = Player::Current()) p->Quit();
}

}  // namespace engine
