#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

// The threads of the parallel job executor. A frame schedules many small jobs in quick succession, so
// an idle worker spins for a short while before it sleeps: waking a sleeping thread costs more than
// most of those jobs take.
//
// Two kinds of work: whole tasks (a scheduled job, run by one worker) and loops (the batches of one job,
// shared by the calling thread and every idle worker). The caller of ParallelFor runs only that loop's
// indexes, never a queued task, so a wait for a job never turns into running another one.
class WorkerPool {
  public:
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }

    // Runs task on a worker.
    void Enqueue(std::function<void()> task);

    // Calls body(0) .. body(count - 1), on this thread and the idle workers, and returns once all are
    // done. The first exception thrown by a body is rethrown here; the indexes not yet started are
    // skipped.
    //
    // `published`, when given, receives a handle to the loop before any index runs, so that a thread
    // waiting for the loop's job can lend a hand with HelpWith.
    void ParallelFor(int count, const std::function<void(int)>& body,
                     const std::function<void(std::shared_ptr<void>)>& published = {});
    // Runs indexes of a published loop that nobody has taken yet.
    static void HelpWith(const std::shared_ptr<void>& loop);

    // True on one of this pool's threads.
    static bool OnWorker();

  private:
    struct Loop {
        const std::function<void(int)>* body = nullptr;
        int count = 0;
        std::atomic<int> next{0};
        std::atomic<int> finished{0};
        std::atomic<bool> failed{false};
        std::exception_ptr error;  // set once, by the body that failed first
        std::mutex errorMutex;
    };

    void WorkerMain();
    // Runs indexes of loop until none is left; true when it ran any.
    static bool Help(Loop& loop);
    // Some work for an idle worker: a loop with indexes left, else a queued task.
    bool TryWork();
    void Signal();

    std::vector<std::thread> threads_;
    // The queues are held for a few instructions at a time, by threads that are awake anyway: a spin
    // lock never puts a thread to sleep for them.
    class SpinLock {
      public:
        void lock();
        void unlock() { locked_.store(false, std::memory_order_release); }

      private:
        std::atomic<bool> locked_{false};
    };
    SpinLock queueLock_;
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Loop>> loops_;
    std::atomic<unsigned> epoch_{0};  // bumped whenever work is posted
    std::atomic<int> sleepers_{0};
    bool stopping_ = false;
};

}  // namespace engine::detail
