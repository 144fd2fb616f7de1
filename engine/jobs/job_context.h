#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::detail {

class JobState;

// What the current thread is running: the job and the index of the invocation (0 for a single job).
// Empty outside jobs. Set by the executors; read by the parallel writers of the containers.
struct JobContext {
    JobState* job = nullptr;
    long serial = 0;
    int index = 0;
};

inline thread_local JobContext t_jobContext;
// Set once on each worker thread of the parallel executor.
inline thread_local bool t_onWorker = false;

inline void SetJobIndex(int index) {
    t_jobContext.index = index;
}
inline bool InJob() {
    return t_jobContext.job != nullptr;
}
// True inside a job (on any executor) and anywhere on a worker thread: no engine objects, no logging.
inline bool OffMainThread() {
    return t_onWorker || InJob();
}

// Storage that collects writes made by parallel invocations and merges them when the job finishes.
class StagedTarget {
  public:
    virtual ~StagedTarget() = default;
    virtual void MergeStaged(long serial) = 0;
};

// Makes the running job merge `target` when it finishes.
void TouchStaged(JobState* job, std::shared_ptr<StagedTarget> target);

// Writes of one container made from parallel invocations. Invocations may run on any thread in any
// order; the merge puts each job's writes in index order (an invocation's own writes keep their order),
// so every executor yields the same sequence.
template <class T>
class StagedWrites {
  public:
    void Stage(long serial, int index, const T& value) {
        std::lock_guard lock(mutex_);
        entries_.push_back(Entry{serial, index, value});
    }

    template <class Sink>
    void Merge(long serial, Sink&& sink) {
        std::vector<Entry> mine;
        {
            std::lock_guard lock(mutex_);
            auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                               [&](const Entry& e) { return e.serial != serial; });
            mine.assign(split, entries_.end());
            entries_.erase(split, entries_.end());
        }
        std::stable_sort(mine.begin(), mine.end(),
                         [](const Entry& a, const Entry& b) { return a.index < b.index; });
        for (const Entry& e : mine) sink(e.value);
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    struct Entry {
        long serial;
        int index;
        T value;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace engine::detail
