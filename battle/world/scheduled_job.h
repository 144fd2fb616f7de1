#pragma once

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/jobs/jobs.h"

namespace Tovarin {

// A selection job scheduled by a routine. The routine stops when its unit goes back to the pool, possibly
// between scheduling and reading: the job is then completed and its copies freed with the routine's frame.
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

}  // namespace Tovarin
