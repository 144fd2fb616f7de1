#pragma once

#include <vector>

#include "battle/combat/melee_attack_ability.h"
#include "battle/world/character_system.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/native_queue.h"
#include "engine/math/vector3.h"
#include "engine/render/particle_system.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"
#include "frameworks/util/engine_interfaced_list.h"

namespace Tovarin {

// Dust over the places where many melee fighters are busy at once. The ground is cut into square cells;
// each update a job counts the attacking melee units per cell, and a cell whose count goes above
// cellOverpack gets a pooled dust emitter until it falls back. A count is acted on at the update after
// the one that scheduled it, and attacks join or leave the tracked lists only at the start of an update,
// when no job can be reading them.
class CrowdParticlesSystem : public LifetimeManagement::LifetimeBehaviour,
                             public TimeManagement::IUpdatable,
                             public LifetimeManagement::ILifetimePerceiver<MeleeAttackAbility> {
  public:
    static constexpr int kEmittersPoolSize = 40;

    struct DensityConcentrationJob {
        // Per tracked attack (the system's lists).
        engine::NativeArray<bool> attackStates;
        engine::NativeArray<int> attackIndexes;
        // Copies of the registry's slot lists.
        engine::NativeArray<engine::Vector3> characterPositions;
        engine::NativeArray<bool> existingCharacters;
        // Per cell: attackers counted (zeroed), and 1 while the cell emits (the system's array).
        engine::NativeArray<int> concentrationPositions;
        engine::NativeArray<float> emissionRate;
        // Cells whose rate changed, in cell order.
        engine::NativeQueue<int> changedCells;
        int cellOverpack = 5;
        float cellSize = 3;
        int gridStartX = 0;
        int gridStartZ = 0;
        int gridWidth = 0;
        int gridHeight = 0;

        void Execute();
        // The cell under a ground point, or -1 when it lies outside the grid.
        int CellIndex(engine::Vector3 position) const;
    };

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Queued; applied at the start of the next update.
    void OnInitialized(MeleeAttackAbility* attack) override;
    void OnDisposed(MeleeAttackAbility* attack) override;
    // Applies the previous count, the queued changes and the attack states, then schedules the next count.
    void OnUpdate() override;

    // Where the emitter of a cell stands.
    engine::Vector3 CellPosition(int index) const;

    // ---- editor values ----
    engine::Template particleTemplate;
    int cellOverpack = 5;
    int cellSize = 3;
    int gridStartX = 0;
    int gridStartZ = 0;
    int gridEndX = 0;
    int gridEndZ = 0;

    // ---- state ----
    // The registry, kept at initialization.
    engine::Ref<CharacterSystem> characterSystem;
    // The running emitter of each cell; none while the cell is quiet.
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    int gridWidth = 0;
    int gridHeight = 0;
    EngineInterfacedList<MeleeAttackAbility> meleeAttacks;
    // The character slot and the attack state of each tracked attack.
    engine::NativeList<int> attackIndexes;
    engine::NativeList<bool> attackStates;
    // Pending joins; an attack that is gone or no longer initialized by then is skipped.
    std::vector<engine::Ref<MeleeAttackAbility>> addQueue;
    // Pending removals by instance id, so an attack destroyed meanwhile still leaves.
    std::vector<int> removeQueue;
    engine::NativeArray<float> emissionRate;
    DensityConcentrationJob job;
    engine::JobHandle jobHandle;

    bool IsScheduled() const { return isScheduled; }

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void CompleteJob();
    void ApplyChangedCells();
    void ReleaseJobCopies();
    void ApplyQueues();
    void ScheduleJob();
    void StartEmitter(int cell);
    void StopEmitter(int cell);

    bool isScheduled = false;
};

}  // namespace Tovarin
