/*
 * Steps a Player frame by frame and compares where agents end up, how fast they move and which way
 * they face with values worked out by hand. The fixture sets the mesh bounds; a test then makes
 * agents, gives them destinations, steps a number of frames and reads the result. Tests that loop
 * over cases destroy their agents at the end of each case, so that leftovers cannot push the next
 * case's agents. The determinism test works without the fixture: a helper builds a whole crowd
 * under its own Player, and three such runs are compared by agent name.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Fifty frames make one second, so the frame counts below read as times: 200 frames are 4 s.
constexpr float kFrame = 0.02f;

// The object is put in place before the component is added, so the agent comes into being at its
// starting point instead of being moved there afterwards.
NavMeshAgent* MakeAgent(const std::string& name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform().set_position(position);
    return go->AddComponent<NavMeshAgent>();
}

Vector3 Pos(const NavMeshAgent* a) {
    return a->transform().position();
}

// Leaves height out, since agents keep apart on the ground plane only.
float GroundDistance(const NavMeshAgent* a, const NavMeshAgent* b) {
    Vector3 d = Pos(a) - Pos(b);
    return std::sqrt(d.x * d.x + d.z * d.z);
}

class NavMeshAgentTest : public ::testing::Test {
  protected:
    // The rectangle spans -20 to 20 on both ground axes. An agent of the default radius 0.5 can
    // therefore get no further than 19.5, the figure the bounds test relies on. The body runs
    // after the player member is built, so a Player already exists when the bounds are set.
    NavMeshAgentTest() { NavMesh::SetBounds(Rect(-20, -20, 40, 40)); }
    Player player;
};

TEST_F(NavMeshAgentTest, AcceleratesToItsTopSpeedTurnsAndStopsOnTheDestination) {
    struct Case {
        float stoppingDistance;
        float stopX;
    };
    // The agent should stop short by the stopping distance: 10 - 0 = 10 in the first case, 10 - 2
    // = 8 in the second.
    for (Case c : {Case{0.0f, 10.0f}, Case{2.0f, 8.0f}}) {
        NavMeshAgent* agent = MakeAgent("walker", Vector3(0, 0, 0));
        agent->set_speed(3.5f);
        agent->set_acceleration(8.0f);
        agent->set_stoppingDistance(c.stoppingDistance);
        ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, 0)));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.0f);

        player.Step(kFrame);
        // The new velocity already counts in the frame that produced it: 8 * 0.02 = 0.16 units per
        // second, then 0.16 * 0.02 = 0.0032 units of travel. Moving before accelerating would
        // leave the agent at 0 here.
        EXPECT_FLOAT_EQ(agent->velocity().x, 8.0f * kFrame);  // one frame of acceleration from rest
        EXPECT_FLOAT_EQ(Pos(agent).x, 8.0f * kFrame * kFrame);

        float topSpeed = 0.0f;
        // Six seconds are plenty: 10 units at 3.5 per second, with speeding up and braking, take
        // about 3.3 s.
        for (int frame = 0; frame < 300; ++frame) {
            player.Step(kFrame);
            topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        }
        EXPECT_FLOAT_EQ(topSpeed, 3.5f);  // reached, never passed
        // No tolerance is given: the agent has to land on the stopping point, not creep toward it
        // or swing around it.
        EXPECT_EQ(Pos(agent), Vector3(c.stopX, 0, 0)) << c.stoppingDistance;
        EXPECT_EQ(agent->velocity(), Vector3::zero);
        EXPECT_NEAR(agent->remainingDistance(), c.stoppingDistance, 1e-6f);
        // Turned from +Z to face its motion along +X.
        EXPECT_NEAR(Vector3::Angle(agent->transform().forward(), Vector3::right), 0.0f, 0.05f);
        DestroyImmediate(&agent->gameObject());
    }
}

// Upright and tilted agents alike turn the way Quaternion::RotateTowards turns toward their motion.
TEST_F(NavMeshAgentTest, OneStepTurnsLikeRotateTowardsTheMotion) {
    struct Case {
        Vector3 facingEuler;
        Vector3 destination;
        float angularSpeed;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 120},        // a quarter turn, limited
        {{0, 170, 0}, {-1, 0, -10}, 120},    // across the +/-180 seam
        {{0, -90, 0}, {-10, 0, 0.5f}, 120},  // nearly there: lands on the motion
        {{0, 45, 0}, {-10, 0, -10}, 5000},   // half a turn within one step
        {{20, 30, 0}, {5, 0, 5}, 120},       // tilted: no shortcut
    };
    // At 120 degrees per second a single step may turn 120 * 0.02 = 2.4 degrees, so the first case
    // ends 2.4 degrees into its quarter turn. In the second, the motion lies at about -174
    // degrees; from 170 the short way is about 16 degrees across the seam, not 344 back.
    for (const Case& c : cases) {
        NavMeshAgent* agent = MakeAgent("turner", Vector3::zero);
        agent->set_angularSpeed(c.angularSpeed);
        Quaternion start = Quaternion::Euler(c.facingEuler.x, c.facingEuler.y, c.facingEuler.z);
        agent->transform().set_rotation(start);
        ASSERT_TRUE(agent->SetDestination(c.destination));
        player.Step(kFrame);
        // The expected turn is built from the velocity read after the step, because the agent
        // turns toward its actual motion. Starting from rest, that motion points straight at the
        // destination.
        Quaternion expected = Quaternion::RotateTowards(start, Quaternion::LookRotation(agent->velocity()),
                                                        c.angularSpeed * kFrame);
        EXPECT_LT(Quaternion::Angle(agent->transform().rotation(), expected), 0.01f) << c.facingEuler.y;
        DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, TurnsNoFasterThanItsAngularSpeed) {
    NavMeshAgent* agent = MakeAgent("turner", Vector3::zero);
    agent->set_angularSpeed(90.0f);
    agent->SetDestination(Vector3(0, 0, -10));  // straight behind
    // The full turn would be 180 degrees; 90 degrees per second for one second covers half of it.
    // The measured angle is the same whichever way round the agent goes.
    player.StepFrames(50, kFrame);              // one second
    EXPECT_NEAR(Vector3::Angle(agent->transform().forward(), Vector3::forward), 90.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesAndKeepsItsPath) {
    NavMeshAgent* agent = MakeAgent("walker", Vector3::zero);
    agent->SetDestination(Vector3(0, 0, 15));
    // Two seconds at 3.5 per second cover at most 7 units, so the agent is still walking toward 15
    // when it is told to stop.
    player.StepFrames(100, kFrame);
    agent->set_isStopped(true);
    player.StepFrames(30, kFrame);  // 3.5 / 8 s of braking is under 0.6 s
    float stoppedAt = Pos(agent).z;
    player.StepFrames(10, kFrame);
    // Braking is over by now, so ten more frames must not shift the agent at all.
    EXPECT_EQ(Pos(agent).z, stoppedAt);
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    // About 8 units are left, which take roughly 2.7 s, so 4 s let the kept path finish without a
    // new SetDestination.
    player.StepFrames(200, kFrame);
    EXPECT_EQ(Pos(agent), Vector3(0, 0, 15));
}

TEST_F(NavMeshAgentTest, DisabledAgentStandsLosesItsPathAndBlocksNobodyButCanWarp) {
    NavMeshAgent* agent = MakeAgent("locked", Vector3(0, 0, 0));
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, 0)));
    player.StepFrames(5, kFrame);
    Vector3 held = Pos(agent);
    agent->set_enabled(false);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vector3(5, 0, 5)));
    player.StepFrames(20, kFrame);
    EXPECT_EQ(Pos(agent), held);

    // Another agent walks straight through the disabled one.
    NavMeshAgent* walker = MakeAgent("walker", Vector3(held.x - 3, 0, 0));
    walker->SetDestination(Vector3(held.x + 3, 0, 0));
    player.StepFrames(200, kFrame);
    EXPECT_EQ(Pos(walker), Vector3(held.x + 3, 0, 0));
    EXPECT_EQ(Pos(agent), held);

    // The height of 3 is dropped and the agent lands on the ground plane, although it is disabled.
    EXPECT_TRUE(agent->Warp(Vector3(-4, 3, 6)));
    EXPECT_EQ(Pos(agent), Vector3(-4, 0, 6));
    EXPECT_FALSE(agent->Warp(Vector3(40, 0, 0)));  // off the mesh: stays
    EXPECT_EQ(Pos(agent), Vector3(-4, 0, 6));
    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Enabling brings back the agent but not the path that disabling dropped, so it stands where
    // it was warped to.
    EXPECT_FALSE(agent->hasPath());
    player.StepFrames(10, kFrame);
    EXPECT_EQ(Pos(agent), Vector3(-4, 0, 6));
}

TEST_F(NavMeshAgentTest, WarpDropsThePath) {
    NavMeshAgent* agent = MakeAgent("assassin", Vector3::zero);
    agent->SetDestination(Vector3(10, 0, 0));
    player.StepFrames(10, kFrame);
    ASSERT_TRUE(agent->Warp(Vector3(0, 0, 12)));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero);
    // Velocity left over from the ten frames of walking would show here as drift away from the
    // warp point.
    player.StepFrames(10, kFrame);
    EXPECT_EQ(Pos(agent), Vector3(0, 0, 12));
}

TEST_F(NavMeshAgentTest, HeadOnAgentsKeepApartAndTheLowerPriorityValueGivesWayLess) {
    struct Case {
        int priorityA, priorityB;
        ObstacleAvoidanceType avoidanceA;
        float meetMin, meetMax;  // where the midpoint between them ends up
    };
    // The agents start at -5 and 5, so equal partners meet around 0. In the last case A reaches 5
    // unhindered and pushes B one radius sum ahead to 6, which puts the midpoint at (5 + 6) / 2 =
    // 5.5. The 20 in the uneven cases is the mesh edge and only leaves that side open.
    const Case cases[] = {
        {50, 50, ObstacleAvoidanceType::HighQualityObstacleAvoidance, 0.0f, 0.0f},
        {10, 90, ObstacleAvoidanceType::HighQualityObstacleAvoidance, 1.0f, 20.0f},  // A shoves B back
        {90, 10, ObstacleAvoidanceType::HighQualityObstacleAvoidance, -20.0f, -1.0f},
        {50, 50, ObstacleAvoidanceType::NoObstacleAvoidance, 5.5f, 5.5f},  // A walks on; B yields it all
    };
    for (const Case& c : cases) {
        NavMeshAgent* a = MakeAgent("a", Vector3(-5, 0, 0));
        NavMeshAgent* b = MakeAgent("b", Vector3(5, 0, 0));
        a->set_avoidancePriority(c.priorityA);
        b->set_avoidancePriority(c.priorityB);
        a->set_obstacleAvoidanceType(c.avoidanceA);
        a->SetDestination(Vector3(5, 0, 0));
        b->SetDestination(Vector3(-5, 0, 0));
        float closest = 100.0f;
        for (int frame = 0; frame < 200; ++frame) {
            player.Step(kFrame);
            // Tracked in every frame, because agents that slipped through each other would be far
            // apart again by the end.
            closest = std::min(closest, GroundDistance(a, b));
        }
        EXPECT_GE(closest, 1.0f - 1e-4f) << c.priorityA << "/" << c.priorityB;  // radii 0.5 + 0.5
        float meet = (Pos(a).x + Pos(b).x) * 0.5f;
        EXPECT_GE(meet, c.meetMin - 1e-4f) << c.priorityA << "/" << c.priorityB;
        EXPECT_LE(meet, c.meetMax + 1e-4f) << c.priorityA << "/" << c.priorityB;
        DestroyImmediate(&a->gameObject());
        DestroyImmediate(&b->gameObject());
    }
}

TEST_F(NavMeshAgentTest, EveryOverlappingPairIsFoundThroughTheGrid) {
    // Isolated overlapping pairs of mixed radii scattered over the field, so they straddle cell edges.
    Random random(7);
    std::vector<std::pair<NavMeshAgent*, NavMeshAgent*>> pairs;
    for (int i = 0; i < 40; ++i) {
        // Eight columns and five rows: i = 39 falls in column 7 and row 4, near x = 15.5 and z =
        // 11. Even with the jitter and the partner's offset, pairs stay clear of the edges, so no
        // wall disturbs the distances.
        Vector3 at((i % 8) * 4.5f - 16.0f + random.Range(-0.5f, 0.5f), 0, (i / 8) * 6.5f - 15.0f);
        // Overlaps small enough that no push reaches the per-step cap of one radius.
        float ra = random.Range(0.4f, 1.0f), rb = random.Range(0.4f, 1.0f);
        float angle = random.Range(0.0f, 2.0f * Mathf::PI);
        // The centres start at 50 to 95 percent of the distance they need. With radii of 1 and 1
        // that is 1.0 to 1.9 instead of 2, so every pair overlaps at the start.
        float length = (ra + rb) * random.Range(0.5f, 0.95f);
        Vector2 offset(std::cos(angle) * length, std::sin(angle) * length);
        NavMeshAgent* a = MakeAgent("a" + std::to_string(i), at);
        NavMeshAgent* b = MakeAgent("b" + std::to_string(i), at + Vector3(offset.x, 0, offset.y));
        a->set_radius(ra);
        b->set_radius(rb);
        pairs.emplace_back(a, b);
    }
    // Nobody has a destination, so all movement comes from pushes, and a single step has to part
    // each pair to exactly its radius sum. A pair the neighbour search missed would keep its
    // overlap and fail.
    player.Step(kFrame);
    for (auto [a, b] : pairs)
        EXPECT_NEAR(GroundDistance(a, b), a->radius() + b->radius(), 1e-4f) << a->name();
}

TEST_F(NavMeshAgentTest, AgentsStayInsideTheBounds) {
    NavMeshAgent* runner = MakeAgent("runner", Vector3(0, 0, 0));
    ASSERT_TRUE(runner->SetDestination(Vector3(50, 0, -3)));  // beyond the edge: nearest reachable point
    EXPECT_EQ(runner->destination(), Vector3(19.5f, 0, -3));
    // A bulldozer that gives way to nobody shoves a bystander into the wall.
    NavMeshAgent* bulldozer = MakeAgent("bulldozer", Vector3(14, 0, 5));
    bulldozer->set_obstacleAvoidanceType(ObstacleAvoidanceType::NoObstacleAvoidance);
    NavMeshAgent* bystander = MakeAgent("bystander", Vector3(15, 0, 5));
    bulldozer->SetDestination(Vector3(20, 0, 5));
    player.StepFrames(300, kFrame);
    EXPECT_EQ(Pos(runner), Vector3(19.5f, 0, -3));
    EXPECT_EQ(Pos(bystander).x, 19.5f);
    EXPECT_LE(Pos(bulldozer).x, 19.5f);

    // An agent that starts beyond the edge is left alone: it is not pulled back in, and it cannot
    // be sent inside by a destination.
    NavMeshAgent* outside = MakeAgent("outside", Vector3(30, 0, 0));
    EXPECT_FALSE(outside->isOnNavMesh());
    EXPECT_FALSE(outside->SetDestination(Vector3::zero));
    player.StepFrames(5, kFrame);
    EXPECT_EQ(Pos(outside), Vector3(30, 0, 0));
    EXPECT_THROW(NavMesh::SetBounds(Rect(0, 0, -1, 5)), std::invalid_argument);
    EXPECT_THROW(NavMesh::SetBounds(Rect(0, 0, Mathf::Infinity, 5)), std::invalid_argument);
}

TEST_F(NavMeshAgentTest, StepsAgentsInIdOrderByScaledTime) {
    NavMeshAgent* a = MakeAgent("a", Vector3::zero);
    NavMeshAgent* b = MakeAgent("b", Vector3(5, 0, 0));
    NavMeshAgent* c = MakeAgent("c", Vector3(-5, 0, 0));
    // Disabling and enabling the first agent must not move it to the end of the list; the order
    // follows the ids, not the time of enabling.
    a->set_enabled(false);
    a->set_enabled(true);
    EXPECT_EQ(NavMesh::agents(), (std::vector<NavMeshAgent*>{a, b, c}));

    a->SetDestination(Vector3(0, 0, 10));
    // The destination is already set, so only the zero time scale holds the agent still during
    // these ten frames.
    Time::setTimeScale(0.0f);
    player.StepFrames(10, kFrame);
    EXPECT_EQ(Pos(a), Vector3::zero);  // paused
    Time::setTimeScale(1.0f);
    player.Step(kFrame);
    EXPECT_GT(Pos(a).z, 0.0f);
}

// A crowd scene built in the given order; returns every agent's final position and velocity by name.
std::map<std::string, std::pair<Vector3, Vector3>> RunCrowd(bool reversed) {
    struct Setup {
        std::string name;
        Vector3 position, destination;
        float radius, speed;
        int priority;
    };
    std::vector<Setup> setups;
    Random random(2024);
    for (int i = 0; i < 60; ++i) {
        setups.push_back({"u" + std::to_string(i),
                          Vector3(random.Range(-8.0f, 8.0f), 0, random.Range(-8.0f, 8.0f)),
                          Vector3(random.Range(-8.0f, 8.0f), 0, random.Range(-8.0f, 8.0f)),
                          random.Range(0.3f, 0.8f), random.Range(2.0f, 5.0f), random.Range(0, 100)});
    }
    // Reversed only after all random values are drawn, so each name keeps its position,
    // destination, radius, speed and priority in both orders.
    if (reversed) std::reverse(setups.begin(), setups.end());

    Player player;
    NavMesh::SetBounds(Rect(-10, -10, 20, 20));
    std::vector<NavMeshAgent*> agents;
    for (const Setup& s : setups) {
        NavMeshAgent* a = MakeAgent(s.name, s.position);
        a->set_radius(s.radius);
        a->set_speed(s.speed);
        a->set_avoidancePriority(s.priority);
        agents.push_back(a);
    }
    // Destinations in name order, whatever the creation order.
    std::vector<NavMeshAgent*> byName = agents;
    // Names sort as text, so "u10" comes before "u2". That does no harm, as the order only has to
    // be the same in each run.
    std::sort(byName.begin(), byName.end(), [](auto* x, auto* y) { return x->name() < y->name(); });
    for (NavMeshAgent* a : byName) {
        auto it =
            std::find_if(setups.begin(), setups.end(), [&](const Setup& s) { return s.name == a->name(); });
        a->SetDestination(it->destination);
    }
    player.StepFrames(150, kFrame);
    std::map<std::string, std::pair<Vector3, Vector3>> out;
    // Keyed by name, because an index would mean a different agent in the reversed run. Values are
    // copied out here since the Player ends with this function.
    for (NavMeshAgent* a : agents) out[a->name()] = {Pos(a), a->velocity()};
    return out;
}

// The second run catches state that leaks from one run into the next, the reversed one catches
// results that depend on creation order. Sixty agents in a 20 by 20 field push each other often,
// so a difference in the order of pushes would soon spread.
TEST(NavMeshDeterminismTest, SameSceneGivesTheSameBitsWhateverTheCreationOrder) {
    auto first = RunCrowd(false);
    auto again = RunCrowd(false);
    auto reversed = RunCrowd(true);
    ASSERT_EQ(first.size(), 60u);
    int moved = 0;
    for (const auto& [name, state] : first) {
        EXPECT_EQ(again.at(name).first, state.first) << name;
        EXPECT_EQ(reversed.at(name).first, state.first) << name;
        EXPECT_EQ(reversed.at(name).second, state.second) << name;
        // Counts agents that end anywhere but the exact origin, so that a crowd of all-zero
        // results cannot pass as equal.
        if (state.first.x != 0 || state.first.z != 0) ++moved;
    }
    EXPECT_EQ(moved, 60);
}

}  // namespace
}  // namespace engine
