/*
 * Moves projectiles with a parallel job and reports arrivals on the main thread. A projectile
 * joins when it initializes and leaves when it is disposed. In between, each update schedules the
 * job, waits for it and drains the queue of indices it filled. Those indices hold only while the
 * parallel lists keep their order, so they are turned into references before a hit event is
 * raised.
 */
#include "battle/combat/ballistic_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

namespace {

// The main thread marks a landed flight this way, so a flight that cannot measure its own progress (no
// ground length or no duration) is hit exactly once.
constexpr float kLanded = -1;

}  // namespace

void BallisticSystem::BallisticsJob::Execute(int index, engine::TransformAccess& transform) const {
    const BallisticData& data = datas[index];
    if (data.animationDuration == kLanded) return;
    engine::Vector3 s = data.startPosition;
    engine::Vector3 target = data.targetPosition;
    float groundX = target.x - s.x;
    float groundZ = target.z - s.z;
    float groundSqr = groundX * groundX + groundZ * groundZ;
    // Guards the two divisions below. The negated comparison also sends a duration that is not a
    // number this way.
    if (groundSqr <= 0 || !(data.animationDuration > 0)) {
        transform.set_position(target);
        damages.Enqueue(index);
        return;
    }
    engine::Vector3 c = transform.position();
    // Progress is the current position projected on the ground line: flying from x = 0 to x = 10,
    // a projectile at x = 5 gives 50 / 100 = 0.5. Height is left out, so the arc does not disturb
    // it.
    float t = (groundX * (c.x - s.x) + groundZ * (c.z - s.z)) / groundSqr;
    if (t >= 1) return;
    t += deltaTime / data.animationDuration;
    float u = std::clamp(t, 0.0f, 1.0f);
    float arc = 2 * t - 1;
    engine::Vector3 next(s.x + groundX * u,
                         s.y + (target.y - s.y) * u + data.maxBallisticUp * (1 - arc * arc),
                         s.z + groundZ * u);
    transform.set_position(next);
    engine::Vector3 moved = next - c;
    // A zero move has no direction to look along. The extra 90 degrees about x points the model's
    // own y axis along the flight.
    if (moved.sqrMagnitude() > 0)
        transform.set_rotation(engine::Quaternion::LookRotation(moved) *
                               engine::Quaternion::AngleAxis(90, engine::Vector3::right));
    if (t >= 1) damages.Enqueue(index);
}

void BallisticSystem::Construct() {
    LifetimeBehaviour::Construct();
    ballisticData = engine::NativeList<BallisticData>(engine::Allocator::Persistent);
    ballisticDamage = engine::NativeQueue<int>(engine::Allocator::Persistent);
    transformAccess = engine::TransformAccessArray(kInitialCapacity);
}

void BallisticSystem::Destroy() {
    LifetimeBehaviour::Destroy();
    if (ballisticData.IsCreated()) ballisticData.Dispose();
    if (ballisticDamage.IsCreated()) ballisticDamage.Dispose();
    if (transformAccess.isCreated()) transformAccess.Dispose();
    ballisticList.clear();
}

void BallisticSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void BallisticSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void BallisticSystem::OnInitialized(Ballistic* ballistic) {
    ballisticList.emplace_back(ballistic);
    // The job reads only the copy made here, so changing the projectile's flight values afterwards
    // has no effect on this flight.
    transformAccess.Add(&ballistic->transform());
    ballisticData.Add({ballistic->targetPosition, ballistic->startPosition, ballistic->animationDuration,
                       ballistic->maxBallisticUp});
}

void BallisticSystem::OnDisposed(Ballistic* ballistic) {
    for (int i = 0; i < static_cast<int>(ballisticList.size()); ++i) {
        if (ballisticList[i].get() != ballistic) continue;
        // Swap-back removal must be done alike in the three containers: taking entry 0 out of A,
        // B, C leaves C, B in each, so indices still match.
        ballisticList[i] = ballisticList.back();
        ballisticList.pop_back();
        transformAccess.RemoveAtSwapBack(i);
        ballisticData.RemoveAtSwapBack(i);
        return;
    }
}

void BallisticSystem::OnUpdate() {
    if (ballisticList.empty()) return;
    BallisticsJob job{static_cast<float>(engine::Time::deltaTime()), ballisticData.AsArray(),
                      ballisticDamage.AsParallelWriter()};
    // Waiting here lets the main thread read the queue and write the flight data below without
    // racing the job.
    engine::Jobs::ScheduleParallel(transformAccess, job).Complete();
    // Resolved before any handler runs: a handler may dispose projectiles, which reorders the lists.
    std::vector<engine::Ref<Ballistic>> hits;
    int index = 0;
    while (ballisticDamage.TryDequeue(index)) {
        // A landed projectile stays listed until its delayed return to the pool, so the job will
        // meet it again.
        ballisticData[index].animationDuration = kLanded;
        hits.push_back(ballisticList[index]);
    }
    for (const engine::Ref<Ballistic>& hit : hits)
        if (Ballistic* ballistic = hit.get()) ballistic->ForceHitEvent();
}

}  // namespace Tovarin
