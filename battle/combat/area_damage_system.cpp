/*
 * Radius hits pass through three stages. AddDamage puts a request in areaDamages and its stamp in
 * pendingStamps, OnUpdate copies both along with the world's arrays and schedules the search, and
 * ApplyScheduled turns the queued index pairs into Damage calls. OnDisposed advances the counter
 * that stamps are compared with, so slots freed in between can be told apart from those still
 * held. Request and stamp share an index, so the two lists have to be filled and emptied together.
 */
#include "battle/combat/area_damage_system.h"

#include <type_traits>

#include "battle/combat/health_ability.h"
#include "battle/world/character_system.h"
#include "engine/jobs/jobs.h"
#include "engine/time/player_registry.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

namespace {

using Registry = engine::PlayerRegistry<AreaDamageSystem>;

// The range test comes first, so a sourceIndex of -1 gives false without touching the array.
bool IsLive(const CharacterSystem& world, int slot) {
    return slot >= 0 && slot < world.existingCharacters.Length() && world.existingCharacters[slot];
}

}  // namespace

AreaDamageSystem* AreaDamageSystem::Instance() {
    return Registry::Get();
}

// Runs once per request and scans every slot. It reads the copies and writes through the parallel
// writer, so different indices can run at the same time.
void AreaDamageSystem::DamageJob::Execute(int index) const {
    const AreaDamage& request = areaDamages[index];
    const int count = existingCharacters.Length();
    for (int i = 0; i < count; ++i) {
        if (!existingCharacters[i]) continue;
        engine::Vector3 offset = request.position - characterPositions[i];
        offset.y = 0;  // ground plane
        // With radius 2 around the origin, a character at (0, 5, 1) is at distance 1 and is hit,
        // while one at (0, 0, 2) is not. The negated form also skips a distance that is not a
        // number.
        if (!(offset.magnitude() < request.radius)) continue;
        if (characterGroups[i] != request.attackGroupIndex) continue;
        appliedDamages.Enqueue(AppliedDamage{index, i});
    }
}

void AreaDamageSystem::Construct() {
    LifetimeBehaviour::Construct();
    areaDamages = engine::NativeList<AreaDamage>(engine::Allocator::Persistent);
    damagesQueue = engine::NativeQueue<AppliedDamage>(engine::Allocator::Persistent);
    // Registered after the containers exist, so whoever gets the instance can queue at once.
    Registry::Set(this);
}

void AreaDamageSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void AreaDamageSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void AreaDamageSystem::Destroy() {
    LifetimeBehaviour::Destroy();
    // A running job still reads the copies and writes to damagesQueue, so it must finish before
    // either is disposed. Its hits are discarded, not applied.
    if (isScheduled) {
        jobHandle.Complete();
        isScheduled = false;
        ReleaseCopies();
    }
    if (areaDamages.IsCreated()) areaDamages.Dispose();
    if (damagesQueue.IsCreated()) damagesQueue.Dispose();
    Registry::Forget(this);
}

void AreaDamageSystem::AddDamage(float damage, float radius, engine::Vector3 position, Character* source,
                                 const CharactersGroup* attackGroup) {
    if (!areaDamages.IsCreated()) return;
    CharacterSystem* world = CharacterSystem::Instance();
    AreaDamage request;
    // Only a source that stands in its slot now can be found there later.
    if (source && world && IsLive(*world, source->ID.value) && world->characters[source->ID.value] == source)
        request.sourceIndex = source->ID.value;
    request.radius = radius;
    request.damage = damage;
    request.attackGroupIndex = world ? world->GroupIndex(attackGroup) : -1;
    request.position = position;
    areaDamages.Add(request);
    // One stamp per Add keeps pendingStamps[i] matched with areaDamages[i].
    pendingStamps.push_back(freeCounter);
}

void AreaDamageSystem::OnDisposed(Character* character) {
    if (!character) return;
    int slot = character->ID.value;
    if (slot < 0) return;
    if (static_cast<size_t>(slot) >= slotFreedAt.size()) slotFreedAt.resize(static_cast<size_t>(slot) + 1, 0);
    // Incrementing first makes the earliest free 1, which leaves 0 for "not freed yet". A request
    // stamped 4 loses its source when that slot is then freed at 5; a request made after that is
    // stamped 5 and keeps its source.
    slotFreedAt[static_cast<size_t>(slot)] = ++freeCounter;
}

std::uint64_t AreaDamageSystem::LastFreed(int slot) const {
    // A negative slot becomes a huge unsigned value and so also yields 0.
    return static_cast<size_t>(slot) < slotFreedAt.size() ? slotFreedAt[static_cast<size_t>(slot)] : 0;
}

Character* AreaDamageSystem::SourceOf(const CharacterSystem& world, const AreaDamage& request,
                                      std::uint64_t requestStamp) const {
    if (!IsLive(world, request.sourceIndex)) return nullptr;
    // The slot may be occupied again, which IsLive cannot detect; the stamp can.
    if (LastFreed(request.sourceIndex) > requestStamp) return nullptr;
    return world.characters[request.sourceIndex];
}

void AreaDamageSystem::OnUpdate() {
    // Must come first: it empties the queue the new job will write to and disposes the copies
    // before damageJob is replaced.
    if (isScheduled) ApplyScheduled();

    CharacterSystem* world = CharacterSystem::Instance();
    const auto copy = [](const auto& list) {
        using T = std::remove_cvref_t<decltype(list[0])>;
        return engine::NativeArray<T>(list.AsSpan(), engine::Allocator::TempJob);
    };
    if (world) {
        damageJob.emplace(DamageJob{copy(world->existingCharacters), copy(world->previousPositions),
                                    copy(world->groups), copy(areaDamages), damagesQueue.AsParallelWriter()});
    } else {
        // Without a world the job runs over empty arrays and finds nobody, so the requests are
        // used up and not carried over.
        damageJob.emplace(DamageJob{engine::NativeArray<bool>(0, engine::Allocator::TempJob),
                                    engine::NativeArray<engine::Vector3>(0, engine::Allocator::TempJob),
                                    engine::NativeArray<int>(0, engine::Allocator::TempJob),
                                    copy(areaDamages), damagesQueue.AsParallelWriter()});
    }
    scheduledStamps = std::move(pendingStamps);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    pendingStamps.clear();
    scheduledAt = freeCounter;

    jobHandle = engine::Jobs::ScheduleParallel(damageJob->areaDamages.Length(), kBatchSize, *damageJob);
    isScheduled = true;
    // The job has its own copy of the requests, so the list can take new ones right away.
    areaDamages.Clear();
}

void AreaDamageSystem::ApplyScheduled() {
    jobHandle.Complete();
    isScheduled = false;
    // Everything the hits need is taken out first, so a listener that throws leaves nothing stale behind
    // to be paired with the next job's requests.
    std::vector<AppliedDamage> hits;
    hits.reserve(static_cast<size_t>(damagesQueue.Count()));
    AppliedDamage applied;
    while (damagesQueue.TryDequeue(applied)) hits.push_back(applied);
    std::vector<AreaDamage> requests =
        damageJob ? damageJob->areaDamages.ToVector() : std::vector<AreaDamage>();
    std::vector<std::uint64_t> stamps = std::move(scheduledStamps);
    // Disposes the request array and clears scheduledStamps, so it has to follow the two lines
    // that take them out.
    ReleaseCopies();

    CharacterSystem* world = CharacterSystem::Instance();
    if (!world) return;
    // Slots are checked again for each hit, because an earlier Damage call may have led to a
    // character being disposed.
    for (const AppliedDamage& found : hits) {
        int slot = found.characterIndex;
        // Freed since the search, even if someone else stands there now.
        if (!IsLive(*world, slot) || LastFreed(slot) > scheduledAt) continue;
        Character* target = world->characters[slot];
        if (!target) continue;
        auto* health = target->GetAbility<HealthAbility>();
        if (!health) continue;
        const auto request = static_cast<size_t>(found.areaDamageIndex);
        if (request >= requests.size()) continue;
        Tovarin::Damage hit;
        hit.sourcePosition = requests[request].position;
        hit.source = SourceOf(*world, requests[request], request < stamps.size() ? stamps[request] : 0);
        hit.damage = requests[request].damage;
        health->Damage(hit);
    }
}

// Call this once the job is complete. After the reset, a second call just clears the stamps.
void AreaDamageSystem::ReleaseCopies() {
    if (damageJob) {
        damageJob->existingCharacters.Dispose();
        damageJob->characterPositions.Dispose();
        damageJob->characterGroups.Dispose();
        damageJob->areaDamages.Dispose();
        damageJob.reset();
    }
    scheduledStamps.clear();
}

}  // namespace Tovarin
