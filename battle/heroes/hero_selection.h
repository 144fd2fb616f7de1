#pragma once

#include <utility>
#include <vector>

#include "battle/world/character.h"
#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"

namespace Tovarin {

// What the ultimates share for their selections: jobs over copies of the registry's arrays, applied a
// frame later to the slots still live.
namespace HeroSelection {

constexpr auto kAllocator = engine::Allocator::TempJob;

// The character in a slot when the slot is still live.
Character* LiveCharacter(int slot);

template <class T>
void DisposeIfCreated(T& container) {
    if (container.IsCreated()) container.Dispose();
}

// The live members of `group` whose squad id is one of `ids`, in slot order. Squadless
// characters of every side share the id -1, so the side is tested too: a squadless enemy never brings the
// caster's own squadless characters (the hero himself) along.
std::vector<int> SquadMembers(const engine::NativeArray<bool>& existing,
                              const engine::NativeArray<int>& groups, const engine::NativeArray<int>& squads,
                              int group, const std::vector<int>& ids);

// A job scheduled by a routine. The routine stops when the hero goes back to the pool, possibly between
// scheduling and applying: the job is then completed and its copies freed with the routine's frame.
template <class J>
struct ScheduledJob {
    explicit ScheduledJob(J scheduled) : job(std::move(scheduled)), handle(engine::Jobs::Schedule(job)) {}
    ScheduledJob(const ScheduledJob&) = delete;
    ScheduledJob& operator=(const ScheduledJob&) = delete;
    ~ScheduledJob() {
        try {
            handle.Complete();
        } catch (...) {
            engine::Log::CurrentException();
        }
        job.Dispose();
    }

    // Completes the job, takes its result and frees its copies.
    template <class List>
    std::vector<int> Take(List J::*result) {
        handle.Complete();
        std::vector<int> slots((job.*result).begin(), (job.*result).end());
        job.Dispose();
        return slots;
    }

    J job;
    engine::JobHandle handle;
};

}  // namespace HeroSelection

}  // namespace Tovarin
