#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/prefetch.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"

namespace engine {

namespace {

bool ById(const NavMeshAgent* a, const NavMeshAgent* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

bool Within(const Rect& bounds, Vector3 p) {
    return p.x >= bounds.xMin() && p.x <= bounds.xMax() && p.z >= bounds.yMin() && p.z <= bounds.yMax();
}

// The nearest ground point at least `margin` inside the bounds (the centre line when they are narrower).
Vector3 Inside(const Rect& bounds, float x, float z, float margin) {
    auto clamp = [margin](float v, float lo, float hi) {
        if (hi - lo < 2.0f * margin) return (lo + hi) * 0.5f;
        return Mathf::Clamp(v, lo + margin, hi - margin);
    };
    return Vector3(clamp(x, bounds.xMin(), bounds.xMax()), 0.0f, clamp(z, bounds.yMin(), bounds.yMax()));
}

// Pushes are summed as integers (units of 2^-24) so that the sum is the same in any order.
constexpr double kFixed = 16777216.0;
std::int64_t ToFixed(float v) {
    return static_cast<std::int64_t>(static_cast<double>(v) * kFixed);
}
float FromFixed(std::int64_t v) {
    return static_cast<float>(static_cast<double>(v) / kFixed);
}

struct Slot {
    NavMeshAgent* agent;
    InstanceId id;
    float x, z;
    float radius;
    float weight;  // priority + 1
    bool avoids;
    bool turned;
    Quaternion rotation;  // the facing at the start of the step, then the new one
    Vector3 start;        // the position at the start of the step
    // The agent's motion and settings, copied in and out on the main thread: steering on a worker then
    // writes only to the slot, and the agents' memory stays with the main thread.
    bool heading;  // has a path and is not stopped
    Vector3 destination;
    float speed, acceleration, angularSpeed, stoppingDistance;
    float vx, vz;
    NavTurnMemo memo;
};

// What the neighbour search reads of an agent besides its place and radius, in grid order.
struct Packed {
    float weight;
    InstanceId id;
    bool avoids;
};

// Agents per batch of the parallel parts of a step.
constexpr int kBatch = 64;

// How many agents ahead the main-thread loops prefetch: twice the usual distance, since an agent's
// transform is found only through the agent.
constexpr size_t kAhead = 2 * kPrefetchAhead;

// Reused across steps so a battle's frames do not allocate.
struct Scratch {
    std::vector<Slot> slots;
    std::vector<int> cellStart;
    std::vector<int> order;
    std::vector<int> cellOf;
    std::vector<int> fill;
    std::vector<Packed> packed;
    std::vector<float> sortedX, sortedZ, sortedRadius;
    std::vector<float> pushX, pushZ;
};

// The running Player's walkable world, stepped after Update. Made when its bounds are set or its first
// agent is enabled.
struct NavWorld {
    explicit NavWorld(Player& player) {
        player.AddHook(FramePhase::AfterUpdate, [] { NavMesh::Step(Time::deltaTime()); });
    }
    Rect bounds = NavMesh::defaultBounds;
    std::vector<NavMeshAgent*> agents;  // enabled, in instance-id order
    Scratch scratch;
};

NavWorld* FindWorld() {
    Player* p = Player::Current();
    return p ? p->FindService<NavWorld>() : nullptr;
}

// Turns a facing about the vertical axis only (an upright agent, the usual case) toward a horizontal
// velocity by at most maxDegrees, the same turn RotateTowards(current, LookRotation(velocity)) makes,
// worked out on the heading angle alone. The result is upright again, so an agent stays on this path.
Quaternion TurnAboutUp(NavTurnMemo& memo, Quaternion current, Vector3 velocity, float maxDegrees) {
    constexpr float kTwoPi = 6.28318530717958647692f;
    // The facing is most often the one this agent turned to last step, whose angle is known.
    bool known = memo.valid && current == memo.result;
    float heading = known ? memo.heading : 2.0f * std::atan2(current.y, current.w);
    float wanted = std::atan2(velocity.x, velocity.z);
    float delta = std::remainder(wanted - heading, kTwoPi);
    float limit = maxDegrees * Mathf::Deg2Rad;
    float next = std::fabs(delta) <= limit ? wanted : heading + std::copysign(limit, delta);
    if (known && next == heading) return current;
    memo.heading = next;
    memo.result = Quaternion(0.0f, std::sin(0.5f * next), 0.0f, std::cos(0.5f * next));
    memo.valid = true;
    return memo.result;
}

// One agent on its own: new ground position, velocity and facing.
Quaternion Turn(NavTurnMemo& memo, Quaternion current, Vector3 velocity, float maxDegrees) {
    if (current.x == 0.0f && current.z == 0.0f) return TurnAboutUp(memo, current, velocity, maxDegrees);
    memo.valid = false;
    return Quaternion::RotateTowards(current, Quaternion::LookRotation(velocity), maxDegrees);
}

void Steer(Slot& s, float dt) {
    const float speed = s.speed, acceleration = s.acceleration;
    Vector3 v = Vector3::ClampMagnitude(Vector3(s.vx, 0.0f, s.vz), speed);
    Vector3 desired;
    Vector3 dir;
    float toStop = 0.0f;
    const bool heading = s.heading;
    if (heading) {
        Vector3 dest = s.destination;
        float dx = dest.x - s.x, dz = dest.z - s.z;
        float dist = std::sqrt(dx * dx + dz * dz);
        toStop = dist - s.stoppingDistance;
        if (toStop > 0.0f) {
            dir = Vector3(dx / dist, 0.0f, dz / dist);
            // Brake in time: v^2 = 2 a d.
            float desiredSpeed = std::min(speed, std::sqrt(2.0f * acceleration * toStop));
            desired = dir * desiredSpeed;
        }
    }
    v = Vector3::MoveTowards(v, desired, acceleration * dt);
    Vector3 move = v * dt;
    if (heading && toStop > 0.0f && Vector3::Dot(move, dir) >= toStop) {
        // Reaching the stopping point this step: land on it rather than overshoot and come back.
        Vector3 dest = s.destination;
        s.x = dest.x - dir.x * s.stoppingDistance;
        s.z = dest.z - dir.z * s.stoppingDistance;
        v = Vector3::zero;
    } else {
        s.x += move.x;
        s.z += move.z;
    }
    s.vx = v.x;
    s.vz = v.z;
    if (v.sqrMagnitude() > 1e-8f) {
        Quaternion current = s.rotation;
        s.rotation = Turn(s.memo, current, v, s.angularSpeed * dt);
        s.turned = s.rotation != current;
    }
}

// Pushes overlapping agents apart. Each agent's push depends only on its neighbours' positions and
// settings, never on the order they are visited in.
void Separate(Scratch& b) {
    auto& slots = b.slots;
    const int n = static_cast<int>(slots.size());
    float maxRadius = 0.0f;
    float minX = Mathf::Infinity, minZ = Mathf::Infinity, maxX = -Mathf::Infinity, maxZ = -Mathf::Infinity;
    for (const Slot& s : slots) {
        maxRadius = std::max(maxRadius, s.radius);
        minX = std::min(minX, s.x);
        minZ = std::min(minZ, s.z);
        maxX = std::max(maxX, s.x);
        maxZ = std::max(maxZ, s.z);
    }
    if (n < 2 || maxRadius <= 0.0f) return;

    // Cells two largest radii wide: any pair that can touch lies in neighbouring cells.
    constexpr double kMaxCells = 1 << 18;
    double cell = 2.0 * maxRadius;
    double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
    if ((spanX / cell + 1) * (spanZ / cell + 1) > kMaxCells)
        cell = std::max(cell, std::sqrt((spanX + cell) * (spanZ + cell) / kMaxCells) * 1.01);
    const int cols = static_cast<int>(spanX / cell) + 1, rows = static_cast<int>(spanZ / cell) + 1;
    auto column = [&](float x) { return std::min(cols - 1, static_cast<int>((x - minX) / cell)); };
    auto row = [&](float z) { return std::min(rows - 1, static_cast<int>((z - minZ) / cell)); };

    // Counting sort of the agents by cell.
    b.cellStart.assign(static_cast<size_t>(cols) * rows + 1, 0);
    b.cellOf.resize(n);
    b.order.resize(n);
    for (int i = 0; i < n; ++i) {
        b.cellOf[i] = row(slots[i].z) * cols + column(slots[i].x);
        ++b.cellStart[b.cellOf[i] + 1];
    }
    for (size_t c = 1; c < b.cellStart.size(); ++c) b.cellStart[c] += b.cellStart[c - 1];
    b.fill.assign(b.cellStart.begin(), b.cellStart.end() - 1);
    for (int i = 0; i < n; ++i) b.order[b.fill[b.cellOf[i]]++] = i;

    // Neighbours are read from copies in cell order, so a cell's agents sit side by side in memory, and
    // agents are visited in that order too, so neighbouring visits read the same cells.
    b.packed.resize(n);
    b.sortedX.resize(n);
    b.sortedZ.resize(n);
    b.sortedRadius.resize(n);
    for (int k = 0; k < n; ++k) {
        const Slot& s = slots[b.order[k]];
        b.packed[k] = Packed{s.weight, s.id, s.avoids};
        b.sortedX[k] = s.x;
        b.sortedZ[k] = s.z;
        b.sortedRadius[k] = s.radius;
    }
    b.pushX.assign(n, 0.0f);
    b.pushZ.assign(n, 0.0f);
    // Each agent's push is its own: the agents are shared out in batches.
    auto pushOne = [&b, cols, rows](int sorted) {
        const int i = b.order[sorted];
        const Packed si = b.packed[sorted];
        if (!si.avoids) return;
        const float* xs = b.sortedX.data();
        const float* zs = b.sortedZ.data();
        const float* rs = b.sortedRadius.data();
        const float xi = xs[sorted], zi = zs[sorted], radius = rs[sorted];
        std::int64_t sumX = 0, sumZ = 0;
        int ci = b.cellOf[i] % cols, ri = b.cellOf[i] / cols;
        for (int r = std::max(0, ri - 1); r <= std::min(rows - 1, ri + 1); ++r) {
            int first = b.cellStart[r * cols + std::max(0, ci - 1)];
            int last = b.cellStart[r * cols + std::min(cols - 1, ci + 1) + 1];
            for (int k = first; k < last; ++k) {
                float dx = xi - xs[k], dz = zi - zs[k];
                float reach = radius + rs[k];
                float d2 = dx * dx + dz * dz;
                if (!(d2 < reach * reach) || k == sorted) continue;
                const Packed& sj = b.packed[k];
                float d = std::sqrt(d2);
                float ux, uz;
                if (d > 0.0f) {
                    ux = dx / d;
                    uz = dz / d;
                } else {
                    ux = si.id < sj.id ? -1.0f : 1.0f;  // exactly on top of each other
                    uz = 0.0f;
                }
                float share = sj.avoids ? si.weight / (si.weight + sj.weight) : 1.0f;
                float push = share * (reach - d);
                sumX += ToFixed(ux * push);
                sumZ += ToFixed(uz * push);
            }
        }
        // A crowd pressing on one agent moves it at most its own radius per step.
        Vector3 push =
            Vector3::ClampMagnitude(Vector3(FromFixed(sumX), 0.0f, FromFixed(sumZ)), std::max(radius, 1e-3f));
        b.pushX[i] = push.x;
        b.pushZ[i] = push.z;
    };
    Jobs::ScheduleParallel(n, kBatch, pushOne).Complete();
    for (int i = 0; i < n; ++i) {
        slots[i].x += b.pushX[i];
        slots[i].z += b.pushZ[i];
    }
}

}  // namespace

Rect NavMesh::bounds() {
    NavWorld* world = FindWorld();
    return world ? world->bounds : defaultBounds;
}

void NavMesh::SetBounds(Rect bounds) {
    if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height) || bounds.width < 0.0f || bounds.height < 0.0f)
        throw std::invalid_argument("navigation bounds need finite, non-negative sides");
    if (NavWorld* world = PerPlayer<NavWorld>()) world->bounds = bounds;
}

bool NavMesh::Contains(Vector3 p) {
    return Within(bounds(), p);
}

Vector3 NavMesh::ClosestPoint(Vector3 p, float margin) {
    return Inside(bounds(), p.x, p.z, margin);
}

const std::vector<NavMeshAgent*>& NavMesh::agents() {
    static const std::vector<NavMeshAgent*> none;
    NavWorld* world = FindWorld();
    return world ? world->agents : none;
}

void NavMesh::Add(NavMeshAgent* agent) {
    NavWorld* world = PerPlayer<NavWorld>();
    if (!world) return;
    auto& list = world->agents;
    auto at = std::lower_bound(list.begin(), list.end(), agent, ById);
    if (at == list.end() || *at != agent) list.insert(at, agent);
}

void NavMesh::Remove(NavMeshAgent* agent) {
    NavWorld* world = FindWorld();
    if (!world) return;
    auto& list = world->agents;
    auto at = std::lower_bound(list.begin(), list.end(), agent, ById);
    if (at != list.end() && *at == agent) list.erase(at);
}

void NavMesh::Step(float deltaTime) {
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    NavWorld* world = FindWorld();
    if (!world) return;
    Scratch& b = world->scratch;
    b.slots.clear();
    const Rect bounds = world->bounds;
    // Scene objects are read here, on the main thread; the steering and the pushes below touch only the
    // slots and each agent's own motion, so they can be shared out.
    const std::vector<NavMeshAgent*>& agents = world->agents;
    const size_t count = agents.size();
    for (size_t i = 0; i < count; ++i) {
        // Agents and their transforms lie scattered in memory and this loop waits on them: ask for the
        // ones a few steps ahead early.
        if (i + kAhead < count) PrefetchObject(agents[i + kAhead]);
        if (i + kAhead / 2 < count) PrefetchObject(&agents[i + kAhead / 2]->transform());
        NavMeshAgent* agent = agents[i];
        const Transform& t = agent->transform();
        Vector3 p = t.position();
        if (!Within(bounds, p)) continue;  // off the mesh: stands still and blocks nobody
        Slot& s = b.slots.emplace_back();
        s.agent = agent;
        s.id = agent->GetInstanceID();
        s.x = p.x;
        s.z = p.z;
        s.radius = agent->radius();
        s.weight = static_cast<float>(agent->avoidancePriority() + 1);
        s.avoids = agent->obstacleAvoidanceType() != ObstacleAvoidanceType::NoObstacleAvoidance;
        s.turned = false;
        s.rotation = t.rotation();
        s.start = p;
        s.heading = agent->hasPath() && !agent->isStopped();
        s.destination = agent->destination();
        s.speed = agent->speed();
        s.acceleration = agent->acceleration();
        s.angularSpeed = agent->angularSpeed();
        s.stoppingDistance = agent->stoppingDistance();
        s.vx = agent->velocity_.x;
        s.vz = agent->velocity_.z;
        s.memo = agent->turnMemo_;
    }
    auto steerOne = [&b, deltaTime](int i) { Steer(b.slots[i], deltaTime); };
    Jobs::ScheduleParallel(static_cast<int>(b.slots.size()), kBatch, steerOne).Complete();
    Separate(b);
    const size_t slotCount = b.slots.size();
    for (size_t i = 0; i < slotCount; ++i) {
        if (i + kAhead < slotCount) PrefetchObject(b.slots[i + kAhead].agent);
        Slot& s = b.slots[i];
        Vector3 p = Inside(bounds, s.x, s.z, s.radius);
        NavMeshAgent& agent = *s.agent;
        agent.velocity_.x = s.vx;
        agent.velocity_.z = s.vz;
        agent.turnMemo_ = s.memo;
        Transform& t = agent.transform();
        // An agent that did not move keeps its transform as it is: writing the same world position back
        // through the parents would only add rounding.
        if (p != s.start) t.set_position(p);
        if (s.turned) t.set_rotation(s.rotation);
    }
}

}  // namespace engine
