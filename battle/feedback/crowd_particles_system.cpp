/*
 * Keeps a count of busy melee attacks per ground cell and turns pooled dust emitters on and off
 * from it. OnUpdate drives a loop across frames: it finishes the job scheduled last time, applies
 * the cells that changed, brings the tracked lists up to date and schedules a new job. The
 * emissionRate array outlives the single job and carries the last decision, so a job reports just
 * the cells that crossed the threshold. The job works on views of the system's lists and on copies
 * of the registry's, which is why it has to be completed before those lists change or are
 * disposed.
 */
#include "battle/feedback/crowd_particles_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

using LifetimeManagement::LifetimePool;

namespace {

constexpr auto kJobAllocator = engine::Allocator::TempJob;

// Lets clean-up run over containers that were never made.
void DisposeIfCreated(auto& container) {
    if (container.IsCreated()) container.Dispose();
}

// Rounds up, so a partial cell at the far end still counts: a span of 18 in cells of 3 gives 6, a
// span of 19 gives 7. The difference is taken in long long because two distant int bounds could
// overflow an int.
int CellsAlong(int start, int end, int cellSize) {
    long long span = std::llabs(static_cast<long long>(end) - static_cast<long long>(start));
    return engine::Mathf::CeilToInt(static_cast<float>(span) / static_cast<float>(cellSize));
}

}  // namespace

// ---- the count ----

int CrowdParticlesSystem::DensityConcentrationJob::CellIndex(engine::Vector3 position) const {
    // Rounding to the nearest index centres a cell on its grid point. With a start of -9 and cells
    // of 3, x = 1.4 gives 10.4 / 3 = 3.47 and column 3, while x = 7.6 gives 5.53 and column 6,
    // which a grid 6 wide does not have.
    float x = (position.x - static_cast<float>(gridStartX)) / cellSize;
    float z = (position.z - static_cast<float>(gridStartZ)) / cellSize;
    // A cell size of 0 or a broken position ends up as infinity or NaN, which must not be
    // converted to an int.
    if (!std::isfinite(x) || !std::isfinite(z)) return -1;
    int cx = engine::Mathf::RoundToInt(x);
    int cz = engine::Mathf::RoundToInt(z);
    // Each axis on its own: a point past the row's end must not land in the next row.
    if (cx < 0 || cx >= gridWidth || cz < 0 || cz >= gridHeight) return -1;
    return cx + cz * gridWidth;
}

void CrowdParticlesSystem::DensityConcentrationJob::Execute() {
    int attacks = std::min(attackStates.Length(), attackIndexes.Length());
    int slots = std::min(existingCharacters.Length(), characterPositions.Length());
    for (int i = 0; i < attacks; ++i) {
        if (!attackStates[i]) continue;
        int slot = attackIndexes[i];
        // Slot -1 marks an attack that had no unit when it joined.
        if (slot < 0 || slot >= slots || !existingCharacters[slot]) continue;
        int cell = CellIndex(characterPositions[slot]);
        if (cell >= 0) ++concentrationPositions[cell];
    }
    int cells = std::min(concentrationPositions.Length(), emissionRate.Length());
    for (int cell = 0; cell < cells; ++cell) {
        // The threshold itself is still quiet: with cellOverpack 5, five attackers give 0 and six
        // give 1.
        float rate = concentrationPositions[cell] > cellOverpack ? 1.0f : 0.0f;
        // The array still holds the previous job's result, so a cell that stays busy or stays
        // quiet is not queued again.
        if (rate == emissionRate[cell]) continue;
        emissionRate[cell] = rate;
        changedCells.Enqueue(cell);
    }
}

// ---- lifecycle ----

void CrowdParticlesSystem::Initialize() {
    LifetimeBehaviour::Initialize();
    if (cellSize > 0) {
        gridWidth = CellsAlong(gridStartX, gridEndX, cellSize);
        gridHeight = CellsAlong(gridStartZ, gridEndZ, cellSize);
    } else {
        engine::Log::Error("CrowdParticlesSystem on " + gameObject().name() +
                           ": cellSize must be above 0; no dust is raised");
        // With no cells the system still runs and tracks attacks, but CellIndex finds every point
        // outside the grid.
        gridWidth = 0;
        gridHeight = 0;
    }
    int cells = gridWidth * gridHeight;
    particles.assign(static_cast<size_t>(cells), nullptr);
    if (particleTemplate) LifetimePool::AddPool(particleTemplate, kEmittersPoolSize);
    characterSystem = CharacterSystem::Instance();
    emissionRate = engine::NativeArray<float>(cells, engine::Allocator::Persistent);
    attackIndexes = engine::NativeList<int>(engine::Allocator::Persistent);
    attackStates = engine::NativeList<bool>(engine::Allocator::Persistent);
    meleeAttacks.Clear();
    addQueue.clear();
    removeQueue.clear();
}

void CrowdParticlesSystem::Dispose() {
    if (isScheduled) {
        // Cleared before Complete, which may throw, so the same job is not completed a second
        // time.
        isScheduled = false;
        try {
            // The job may still be reading the lists disposed below. Its result is dropped: the
            // changed cells are not applied.
            jobHandle.Complete();
        } catch (...) {
            ReleaseJobCopies();
            throw;
        }
        ReleaseJobCopies();
    }
    // Running dust would otherwise play on over a field that is gone.
    for (size_t cell = 0; cell < particles.size(); ++cell) {
        engine::ParticleSystem* emitter = particles[cell].get();
        particles[cell] = nullptr;
        if (!emitter) continue;
        emitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        if (LifetimePool::IsRunning()) LifetimePool::RestoreInstance(&emitter->gameObject());
    }
    particles.clear();
    DisposeIfCreated(emissionRate);
    DisposeIfCreated(attackIndexes);
    DisposeIfCreated(attackStates);
    meleeAttacks.Clear();
    addQueue.clear();
    removeQueue.clear();
    LifetimeBehaviour::Dispose();
}

void CrowdParticlesSystem::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void CrowdParticlesSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

// ---- tracked attacks ----

void CrowdParticlesSystem::OnInitialized(MeleeAttackAbility* attack) {
    if (attack) addQueue.emplace_back(attack);
}

void CrowdParticlesSystem::OnDisposed(MeleeAttackAbility* attack) {
    if (attack) removeQueue.push_back(attack->GetInstanceID());
}

void CrowdParticlesSystem::ApplyQueues() {
    // Removals go before joins. An attack that was disposed and initialized again since the last
    // update first loses its old entry and then joins with its current slot; the other way round
    // it would be refused as a duplicate and then removed.
    for (int id : removeQueue) {
        int index = meleeAttacks.IndexOfId(id);
        if (index < 0) continue;
        // The three lists share one index, so they must be changed in the same way. Removing entry
        // 1 of A, B, C, D leaves A, D, C in each of them.
        meleeAttacks.RemoveAtSwapBack(index);
        attackIndexes.RemoveAtSwapBack(index);
        attackStates.RemoveAtSwapBack(index);
    }
    removeQueue.clear();
    // Taken out first: a handler must not see the queue change under it.
    std::vector<engine::Ref<MeleeAttackAbility>> joining;
    joining.swap(addQueue);
    for (const engine::Ref<MeleeAttackAbility>& ref : joining) {
        MeleeAttackAbility* attack = ref.get();
        // One disposed again before this update is not tracked.
        if (!attack || !attack->IsLifetimeInitialized() || meleeAttacks.IndexOf(attack) >= 0) continue;
        Character* unit = attack->Unit();
        meleeAttacks.Add(attack);
        // The slot is read once, at joining, and is not refreshed while the attack stays tracked.
        attackIndexes.Add(unit ? unit->ID.value : -1);
        attackStates.Add(false);
    }
}

// ---- per frame ----

void CrowdParticlesSystem::OnUpdate() {
    if (!isLifetimeInitialized) return;
    // Must come before ApplyQueues: the job holds views of the lists, and adding to a list may
    // move its memory.
    CompleteJob();
    ApplyQueues();
    for (int i = 0; i < meleeAttacks.Count(); ++i) {
        MeleeAttackAbility* attack = meleeAttacks[i];
        // Any state other than None counts as busy. An attack that was destroyed but is still
        // listed counts as idle.
        attackStates[i] = attack && attack->State() != MeleeAttackAbility::AbilityState::None;
    }
    ScheduleJob();
}

void CrowdParticlesSystem::ScheduleJob() {
    if (!characterSystem) characterSystem = CharacterSystem::Instance();
    int cells = emissionRate.Length();
    job.attackStates = attackStates.AsArray();
    job.attackIndexes = attackIndexes.AsArray();
    if (CharacterSystem* world = characterSystem.get()) {
        // Copies, so the registry may change while the job runs.
        job.characterPositions = world->previousPositions.ToArray(kJobAllocator);
        job.existingCharacters = world->existingCharacters.ToArray(kJobAllocator);
    } else {
        // Without a registry there are no slots, so the count is zero everywhere and cells that
        // were emitting are switched off.
        job.characterPositions = engine::NativeArray<engine::Vector3>(0, kJobAllocator);
        job.existingCharacters = engine::NativeArray<bool>(0, kJobAllocator);
    }
    job.concentrationPositions = engine::NativeArray<int>(cells, kJobAllocator);
    // Shares its memory with the system's array, so the rates the job writes are there for
    // ApplyChangedCells.
    job.emissionRate = emissionRate;
    job.changedCells = engine::NativeQueue<int>(kJobAllocator);
    job.cellOverpack = cellOverpack;
    job.cellSize = static_cast<float>(cellSize);
    job.gridStartX = gridStartX;
    job.gridStartZ = gridStartZ;
    job.gridWidth = gridWidth;
    job.gridHeight = gridHeight;
    jobHandle = engine::Jobs::Schedule(job);
    isScheduled = true;
}

void CrowdParticlesSystem::CompleteJob() {
    if (!isScheduled) return;
    isScheduled = false;
    try {
        jobHandle.Complete();
        // Has to run before the copies are released, since changedCells is one of them.
        ApplyChangedCells();
    } catch (...) {
        ReleaseJobCopies();
        throw;
    }
    ReleaseJobCopies();
}

void CrowdParticlesSystem::ApplyChangedCells() {
    int cell = 0;
    while (job.changedCells.TryDequeue(cell)) {
        if (cell < 0 || cell >= emissionRate.Length() || static_cast<size_t>(cell) >= particles.size())
            continue;
        // The queue gives just the cell; the direction of the change is read from the new rate.
        if (emissionRate[cell] > 0)
            StartEmitter(cell);
        else
            StopEmitter(cell);
    }
}

void CrowdParticlesSystem::ReleaseJobCopies() {
    DisposeIfCreated(job.changedCells);
    DisposeIfCreated(job.concentrationPositions);
    DisposeIfCreated(job.characterPositions);
    DisposeIfCreated(job.existingCharacters);
    // Views of the system's own containers: dropped, not disposed.
    job.attackStates = {};
    job.attackIndexes = {};
    job.emissionRate = {};
}

// ---- emitters ----

engine::Vector3 CrowdParticlesSystem::CellPosition(int index) const {
    // Without columns the division and the remainder below would be by zero.
    if (gridWidth <= 0)
        return engine::Vector3(static_cast<float>(gridStartX), 0, static_cast<float>(gridStartZ));
    // The reverse of CellIndex: with 6 columns, cells of 3 and a start of -9, index 21 is column 3
    // of row 3, so x and z are both -9 + 9 = 0.
    float x = static_cast<float>(gridStartX) + static_cast<float>((index % gridWidth) * cellSize);
    float z = static_cast<float>(gridStartZ) + static_cast<float>((index / gridWidth) * cellSize);
    return engine::Vector3(x, 0, z);
}

void CrowdParticlesSystem::StartEmitter(int cell) {
    if (particles[cell] || !particleTemplate) return;
    engine::GameObject* object = LifetimePool::GetInstance(particleTemplate, nullptr, CellPosition(cell),
                                                           engine::Quaternion::identity);
    if (!object) return;
    auto* emitter = object->GetComponent<engine::ParticleSystem>();
    if (!emitter) {
        LifetimePool::RestoreInstance(object);
        return;
    }
    emitter->Play(true);
    particles[cell] = emitter;
}

void CrowdParticlesSystem::StopEmitter(int cell) {
    engine::ParticleSystem* emitter = particles[cell].get();
    // The cell is free at once, so if it fills up again while the old dust settles, it takes
    // another instance from the pool.
    particles[cell] = nullptr;
    if (!emitter) return;
    emitter->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    // The dust already in the air settles before the emitter goes back for another cell.
    LifetimePool::RestoreInstance(&emitter->gameObject(), std::max(0.0f, emitter->main().startLifetime));
}

}  // namespace Tovarin
