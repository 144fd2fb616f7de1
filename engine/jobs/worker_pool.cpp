/*
 * Runs queued tasks and shared index loops on a fixed set of threads. ParallelFor lists a loop in
 * loops_, and the caller and idle workers claim its indexes from an atomic counter in Help; the
 * caller then waits until finished reaches count. Enqueue adds to tasks_, from which TryWork takes
 * a task when no loop has indexes left. Posting work bumps epoch_, which an idle worker compares
 * with the value it read before searching, first spinning and then asleep on wake_.
 */
#include "engine/jobs/worker_pool.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine::detail {

namespace {

thread_local bool t_poolThread = false;

// How long an idle worker keeps looking for work before it sleeps: longer than the gaps between the jobs
// of one frame, far shorter than a frame.
constexpr auto kSpin = std::chrono::microseconds(500);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

void WorkerPool::SpinLock::lock() {
    // The inner loop only reads, so waiting threads do not keep pulling the cache line away from
    // the holder.
    while (locked_.exchange(true, std::memory_order_acquire))
        while (locked_.load(std::memory_order_relaxed)) Pause();
}

WorkerPool::WorkerPool(int workers) {
    threads_.reserve(static_cast<size_t>(std::max(workers, 0)));
    // Threads start in the body because WorkerMain uses members declared after threads_, which
    // must be initialized first. With no workers ParallelFor still finishes, as the caller runs
    // the indexes itself.
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerMain(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(sleepMutex_);
        // A plain bool, so it is written and read under sleepMutex_.
        stopping_ = true;
    }
    epoch_.fetch_add(1);
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool WorkerPool::OnWorker() {
    return t_poolThread;
}

void WorkerPool::Signal() {
    // The epoch goes up before the sleepers are counted; a worker counts itself before it reads the
    // epoch, so either it sees the new work or it is woken.
    epoch_.fetch_add(1);
    if (sleepers_.load() > 0) {
        // A worker holds this mutex from counting itself until it waits, so the notification
        // cannot fall between its last check and its sleep.
        std::lock_guard lock(sleepMutex_);
        wake_.notify_all();
    }
}

void WorkerPool::Enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(queueLock_);
        tasks_.push_back(std::move(task));
    }
    Signal();
}

bool WorkerPool::Help(Loop& loop) {
    bool ran = false;
    for (;;) {
        // Each index goes to exactly one thread. The counter overshoots: a loop of 3 finished by
        // two threads leaves next at 5, hence the comparisons with >= and <.
        int i = loop.next.fetch_add(1);
        if (i >= loop.count) break;
        ran = true;
        // After a failure the remaining indexes are still claimed and counted as finished without
        // running; otherwise ParallelFor would wait forever.
        if (!loop.failed.load()) {
            try {
                (*loop.body)(i);
            } catch (...) {
                std::lock_guard lock(loop.errorMutex);
                if (!loop.error) loop.error = std::current_exception();
                loop.failed = true;
            }
        }
        loop.finished.fetch_add(1, std::memory_order_release);
    }
    return ran;
}

bool WorkerPool::TryWork() {
    std::shared_ptr<Loop> loop;
    std::function<void()> task;
    {
        std::lock_guard lock(queueLock_);
        for (const auto& l : loops_)
            if (l->next.load() < l->count) {
                // The copied shared_ptr keeps the loop alive after its caller has removed it from
                // the list.
                loop = l;
                break;
            }
        if (!loop && !tasks_.empty()) {
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
    }
    if (loop) {
        Help(*loop);
        return true;
    }
    if (task) {
        task();
        return true;
    }
    return false;
}

void WorkerPool::WorkerMain() {
    t_poolThread = true;
    for (;;) {
        // Read before looking for work, so anything posted after a failed TryWork makes the epoch
        // differ from seen.
        unsigned seen = epoch_.load();
        if (TryWork()) continue;
        bool posted = false;
        auto start = std::chrono::steady_clock::now();
        for (int spins = 0;; ++spins) {
            if (epoch_.load() != seen) {
                posted = true;
                break;
            }
            Pause();
            // The clock is read on every 64th spin only, as reading it costs more than a pause.
            if ((spins & 63) == 63 && std::chrono::steady_clock::now() - start > kSpin) break;
        }
        if (posted) continue;
        std::unique_lock lock(sleepMutex_);
        if (stopping_) return;
        sleepers_.fetch_add(1);
        wake_.wait(lock, [&] { return stopping_ || epoch_.load() != seen; });
        sleepers_.fetch_sub(1);
        if (stopping_) return;
    }
}

void WorkerPool::HelpWith(const std::shared_ptr<void>& loop) {
    if (loop) Help(*static_cast<Loop*>(loop.get()));
}

void WorkerPool::ParallelFor(int count, const std::function<void(int)>& body,
                             const std::function<void(std::shared_ptr<void>)>& published) {
    if (count <= 0) return;
    auto loop = std::make_shared<Loop>();
    // A pointer to the caller's function, not a copy. ParallelFor does not return before all
    // indexes are finished, and a late helper draws an index past count and never touches body.
    loop->body = &body;
    loop->count = count;
    if (published) published(loop);
    {
        std::lock_guard lock(queueLock_);
        loops_.push_back(loop);
    }
    Signal();
    Help(*loop);
    {
        // Every index is taken: no one else may pick the loop up now.
        std::lock_guard lock(queueLock_);
        loops_.erase(std::find(loops_.begin(), loops_.end(), loop));
    }
    for (int spins = 0; loop->finished.load(std::memory_order_acquire) < count; ++spins) {
        if (spins < 4096)
            Pause();
        else
            std::this_thread::yield();  // a helper was descheduled mid-batch
    }
    // Read without errorMutex: every index has finished, and the acquire load above makes the
    // helpers' writes visible.
    if (loop->error) std::rethrow_exception(loop->error);
}

}  // namespace engine::detail
