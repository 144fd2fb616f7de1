#pragma once

#include <initializer_list>
#include <memory>
#include <span>

namespace engine {

namespace detail {
class JobState;
}

// A scheduled job. Complete() waits for it (and for everything it depends on), then finishes it on the
// main thread: transform write-backs happen here, and an exception thrown by the job is rethrown here,
// once. A default handle is complete. Copies refer to the same job.
class JobHandle {
  public:
    JobHandle() = default;

    void Complete();
    // True once the job has run (its main-thread finish may still be pending until Complete).
    bool IsCompleted() const;

    // A handle that completes when all of them have.
    static JobHandle CombineDependencies(std::initializer_list<JobHandle> handles);
    static JobHandle CombineDependencies(std::span<const JobHandle> handles);
    static void CompleteAll(std::span<JobHandle> handles);

  private:
    friend class Jobs;
    explicit JobHandle(std::shared_ptr<detail::JobState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::JobState> state_;
};

}  // namespace engine
