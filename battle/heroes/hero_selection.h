#pragma once

#include <utility>
#include <vector>

#include "battle/world/character.h"
#include "battle/world/scheduled_job.h"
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

using ::Tovarin::ScheduledJob;

}  // namespace HeroSelection

}  // namespace Tovarin
