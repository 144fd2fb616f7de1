#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/native_queue.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

class CharacterSystem;

// Radius damage (bombs, hero area attacks) against every character of one side. The requests of one
// update are resolved by one parallel job against the positions of that frame, and the hits are applied
// at the system's next update: a request added before the update of frame F lands at the update of
// frame F + 1. Every character of the side strictly inside the circle (measured on the ground plane)
// takes the full damage; a character inside two circles takes two hits. Hits land in request order, and
// within a request in slot order, whatever the job executor.
//
// A hit is dropped when its target's slot was freed after the job was scheduled (even if another
// character took the slot since); a hit whose source's slot was freed after the request carries no
// source. The system hears every character's disposal to know this.
class AreaDamageSystem : public LifetimeManagement::LifetimeBehaviour,
                         public TimeManagement::IUpdatable,
                         public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    static constexpr int kBatchSize = 16;

    // One radius hit, as queued.
    struct AreaDamage {
        int sourceIndex = -1;  // slot of the source character; -1 for none
        float radius = 0;
        float damage = 0;
        int attackGroupIndex = -1;  // side number of the characters that are hit
        engine::Vector3 position;
    };

    // One character found inside one request's circle. One record per hit, so request and target can
    // never be paired wrongly.
    struct AppliedDamage {
        int areaDamageIndex = 0;
        int characterIndex = 0;
    };

    struct DamageJob {
        engine::NativeArray<bool> existingCharacters;
        engine::NativeArray<engine::Vector3> characterPositions;
        engine::NativeArray<int> characterGroups;
        engine::NativeArray<AreaDamage> areaDamages;
        engine::NativeQueue<AppliedDamage>::ParallelWriter appliedDamages;

        void Execute(int index) const;
    };

    // The game's system, set when it is constructed; null when there is none.
    static AreaDamageSystem* Instance();

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Queues one radius hit against the characters of attackGroup. A side that is not in the registry's
    // list hits nobody.
    void AddDamage(float damage, float radius, engine::Vector3 position, Character* source,
                   const CharactersGroup* attackGroup);
    void AddDamage(float damage, float radius, engine::Vector3 position, Character* source,
                   const CharactersGroupPtr& attackGroup) {
        AddDamage(damage, radius, position, source, attackGroup.get());
    }

    // Applies the hits of the job scheduled by the previous update, then schedules this update's.
    void OnUpdate() override;

    void OnInitialized(Character*) override {}
    void OnDisposed(Character* character) override;

    // Requests waiting for the next update.
    int PendingCount() const { return areaDamages.IsCreated() ? areaDamages.Length() : 0; }
    bool IsScheduled() const { return isScheduled; }

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void Destroy() override;

  private:
    void ApplyScheduled();
    void ReleaseCopies();
    // Source of a request if its slot was not freed since the request was made.
    Character* SourceOf(const CharacterSystem& world, const AreaDamage& request,
                        std::uint64_t requestStamp) const;
    std::uint64_t LastFreed(int slot) const;

    engine::NativeList<AreaDamage> areaDamages;
    engine::NativeQueue<AppliedDamage> damagesQueue;
    engine::JobHandle jobHandle;
    std::optional<DamageJob> damageJob;  // the scheduled job with its copies
    bool isScheduled = false;

    // Slot-freeing bookkeeping (main thread): a counter bumped at every disposal, the value it had when each
    // slot was last freed, the value at each pending request and at each scheduled request, and when the
    // job was scheduled.
    std::uint64_t freeCounter = 0;
    std::vector<std::uint64_t> slotFreedAt;
    std::vector<std::uint64_t> pendingStamps;
    std::vector<std::uint64_t> scheduledStamps;
    std::uint64_t scheduledAt = 0;
};

}  // namespace Tovarin
