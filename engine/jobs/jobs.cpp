#include "engine/jobs/jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/jobs/worker_pool.h"

#include "engine/time/player.h"

namespace engine {

namespace detail {

class JobState {
  public:
    long serial = 0;
    int length = 0;
    int batchSize = 1;
    std::function<void(int, int)> batch;  // empty for a combined handle
    std::function<void()> onComplete;     // main thread, once
    std::vector<std::shared_ptr<JobState>> dependencies;

    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> done{false};  // set under mutex; also read without it
    std::shared_ptr<void> loop;     // its batches while a worker hands them out (under mutex)
    std::atomic<bool> hasLoop{false};
    std::vector<std::shared_ptr<JobState>> dependents;
    std::atomic<int> pending{1};        // unfinished dependencies, plus one while scheduling
    std::atomic<bool> launched{false};  // queued for the workers (its dependencies are done)
    std::atomic<bool> claimed{false};   // a thread has taken the job to run it
    std::exception_ptr error;
    bool completed = false;

    std::mutex touchedMutex;
    std::vector<std::shared_ptr<StagedTarget>> touched;
};

void TouchStaged(JobState* job, std::shared_ptr<StagedTarget> target) {
    std::lock_guard lock(job->touchedMutex);
    for (const auto& t : job->touched)
        if (t == target) return;
    job->touched.push_back(std::move(target));
}

}  // namespace detail

namespace {

using detail::JobState;

std::atomic<long> g_serial{0};

std::mutex g_runningMutex;
std::condition_variable g_runningChanged;
int g_running = 0;

int WorkerLimit() {
    // At least two workers, also on a machine with a single core. At most five: a frame's jobs are
    // short, and beyond that each more thread adds hand-over and cache traffic sooner than it takes work
    // off the main thread.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 2, 5);
}

detail::WorkerPool& Pool() {
    static detail::WorkerPool pool(WorkerLimit());
    return pool;
}

// Below this many batches a job runs as one loop: handing batches out costs more than it saves.
constexpr int kMinParallelBatches = 4;

// The current thread runs batches of `state` while this lives.
class ContextScope {
  public:
    ContextScope(JobState& state, int index) : saved_(detail::t_jobContext) {
        detail::t_jobContext = detail::JobContext{&state, state.serial, index};
    }
    ~ContextScope() { detail::t_jobContext = saved_; }

  private:
    detail::JobContext saved_;
};

// The current thread counts as a worker while this lives (also when the batch throws).
class WorkerScope {
  public:
    WorkerScope() : saved_(detail::t_onWorker) { detail::t_onWorker = true; }
    ~WorkerScope() { detail::t_onWorker = saved_; }

  private:
    bool saved_;
};

void Launch(const std::shared_ptr<JobState>& state);

void Finish(JobState& state) {
    std::vector<std::shared_ptr<detail::StagedTarget>> touched;
    {
        std::lock_guard lock(state.touchedMutex);
        touched.swap(state.touched);
    }
    for (auto& target : touched) target->MergeStaged(state.serial);

    std::vector<std::shared_ptr<JobState>> dependents;
    {
        std::lock_guard lock(state.mutex);
        state.done = true;
        dependents.swap(state.dependents);
    }
    state.finished.notify_all();
    for (auto& d : dependents)
        if (--d->pending == 0) Launch(d);
}

void Run(JobState& state, bool parallel) {
    int batches = state.batch ? (state.length + state.batchSize - 1) / state.batchSize : 0;
    auto runBatch = [&state](int b) {
        int begin = b * state.batchSize;
        ContextScope scope(state, begin);
        state.batch(begin, std::min(state.length, begin + state.batchSize));
    };
    try {
        if (parallel && batches >= kMinParallelBatches) {
            // Batches are handed out in a few runs of consecutive ones, about two per thread: most jobs
            // of a frame are small, and every hand-out moves their data between cores.
            int runs = std::min(batches, 2 * (Pool().workers() + 1));
            auto publish = [&state](std::shared_ptr<void> loop) {
                std::lock_guard lock(state.mutex);
                state.loop = std::move(loop);
                state.hasLoop = true;
            };
            struct Unpublish {
                JobState& state;
                ~Unpublish() {
                    std::lock_guard lock(state.mutex);
                    state.hasLoop = false;
                    state.loop.reset();
                }
            } unpublish{state};  // also when a batch throws
            Pool().ParallelFor(
                runs,
                [&](int r) {
                    WorkerScope worker;  // the main thread takes batches too; a worker only meanwhile
                    int first = static_cast<int>(static_cast<long long>(batches) * r / runs);
                    int last = static_cast<int>(static_cast<long long>(batches) * (r + 1) / runs);
                    for (int b = first; b < last; ++b) runBatch(b);
                },
                publish);
        } else {
            for (int b = 0; b < batches; ++b) runBatch(b);
        }
    } catch (...) {
        state.error = std::current_exception();
    }
    Finish(state);
}

void Launch(const std::shared_ptr<JobState>& state) {
    if (!state->batch) {  // nothing to run: done when its dependencies are
        Finish(*state);
        return;
    }
    {
        std::lock_guard lock(g_runningMutex);
        ++g_running;
    }
    Pool().Enqueue([state] {
        detail::t_onWorker = true;
        // The main thread may have taken it already while waiting for it.
        if (!state->claimed.exchange(true)) Run(*state, true);
        std::lock_guard lock(g_runningMutex);
        if (--g_running == 0) g_runningChanged.notify_all();
    });
    state->launched = true;
}

void CompleteState(const std::shared_ptr<JobState>& state) {
    if (detail::InJob()) throw std::logic_error("JobHandle.Complete cannot be called from a job");
    // Dependencies first, so their main-thread finishes come before this one's.
    while (!state->dependencies.empty()) {
        auto dep = state->dependencies.front();
        state->dependencies.erase(state->dependencies.begin());
        CompleteState(dep);
    }
    // A launched job no worker has picked up yet runs here rather than waiting for a worker to wake.
    // One still waiting for dependencies of its own is not launched and is left alone.
    if (state->launched.load() && !state->claimed.exchange(true)) Run(*state, true);
    // A worker has it: take batches of it as they are handed out, and wait a moment rather than sleep,
    // since most jobs of a frame end within microseconds, sooner than a sleeping thread wakes.
    {
        bool helped = false;
        auto start = std::chrono::steady_clock::now();
        for (int spins = 0; !state->done.load(); ++spins) {
            if (!helped && state->hasLoop.load()) {
                std::shared_ptr<void> loop;
                {
                    std::lock_guard lock(state->mutex);
                    loop = state->loop;
                }
                helped = true;
                WorkerScope worker;
                detail::WorkerPool::HelpWith(loop);
                continue;
            }
            if ((spins & 63) == 63 &&
                std::chrono::steady_clock::now() - start > std::chrono::microseconds(200))
                break;
        }
    }
    {
        std::unique_lock lock(state->mutex);
        state->finished.wait(lock, [&] { return state->done.load(); });
    }
    if (state->completed) return;
    state->completed = true;
    state->batch = nullptr;  // the job's copy goes on the main thread
    std::function<void()> onComplete = std::move(state->onComplete);
    state->onComplete = nullptr;
    if (state->error) {
        std::exception_ptr error = state->error;
        state->error = nullptr;
        std::rethrow_exception(error);
    }
    if (onComplete) onComplete();
}

// Registers `state` with its unfinished dependencies and launches it once they are all done.
void StartAfterDependencies(const std::shared_ptr<JobState>& state) {
    for (const auto& dep : state->dependencies) {
        std::lock_guard lock(dep->mutex);
        if (!dep->done) {
            ++state->pending;
            dep->dependents.push_back(state);
        }
    }
    if (--state->pending == 0) Launch(state);
}

}  // namespace

void Jobs::SetExecutor(JobExecutor executor) {
    Player* player = Player::Current();
    if (!player)
        throw std::logic_error(
            "the job executor belongs to a Player: choose it in PlayerOptions or while one runs");
    CompleteAll();
    player->SetJobExecutor(executor);
}

JobExecutor Jobs::executor() {
    Player* player = Player::Current();
    return player ? player->jobExecutor() : JobExecutor::Serial;
}

int Jobs::workerCount() {
    return Pool().workers();
}

void Jobs::CompleteAll() {
    std::unique_lock lock(g_runningMutex);
    g_runningChanged.wait(lock, [] { return g_running == 0; });
}

JobHandle Jobs::ScheduleBatches(int length, int batchSize, std::function<void(int, int)> batch,
                                JobHandle dependsOn, std::function<void()> onComplete) {
    if (detail::OffMainThread()) throw std::logic_error("Jobs can only be scheduled from the main thread");
    if (length < 0) throw std::invalid_argument("a job's length must not be negative");
    if (batchSize <= 0) throw std::invalid_argument("a job's batch size must be positive");
    const JobExecutor executor = Jobs::executor();

    auto state = std::make_shared<JobState>();
    state->serial = ++g_serial;
    state->length = length;
    state->batchSize = batchSize;
    state->batch = std::move(batch);
    state->onComplete = std::move(onComplete);
    if (dependsOn.state_) state->dependencies.push_back(dependsOn.state_);

    if (executor == JobExecutor::Serial) {
        for (const auto& dep : state->dependencies) CompleteState(dep);
        state->dependencies.clear();
        Run(*state, false);
    } else {
        StartAfterDependencies(state);
    }
    return JobHandle(state);
}

void JobHandle::Complete() {
    if (state_) CompleteState(state_);
}

bool JobHandle::IsCompleted() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done.load();
}

JobHandle JobHandle::CombineDependencies(std::initializer_list<JobHandle> handles) {
    return CombineDependencies(std::span<const JobHandle>(handles.begin(), handles.size()));
}

JobHandle JobHandle::CombineDependencies(std::span<const JobHandle> handles) {
    auto state = std::make_shared<JobState>();
    state->serial = ++g_serial;
    for (const JobHandle& h : handles)
        if (h.state_) state->dependencies.push_back(h.state_);
    StartAfterDependencies(state);
    return JobHandle(state);
}

void JobHandle::CompleteAll(std::span<JobHandle> handles) {
    for (JobHandle& h : handles) h.Complete();
}

}  // namespace engine
