#include "engine/jobs/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <vector>

namespace engine::detail {
namespace {

TEST(WorkerPoolTest, ParallelForRunsEveryIndexOnceAlsoNestedInATask) {
    WorkerPool pool(3);
    std::vector<std::atomic<int>> hits(500);
    pool.ParallelFor(500, [&](int i) { ++hits[i]; });
    for (const auto& h : hits) ASSERT_EQ(h.load(), 1);

    // A task on a worker spreads a loop of its own over the other workers.
    std::promise<int> done;
    pool.Enqueue([&] {
        std::atomic<int> sum{0};
        pool.ParallelFor(100, [&](int i) { sum += i; });
        done.set_value(sum.load());
    });
    EXPECT_EQ(done.get_future().get(), 4950);
    EXPECT_FALSE(WorkerPool::OnWorker());
}

TEST(WorkerPoolTest, TheFirstExceptionReachesTheCallerAndTheRestIsSkipped) {
    WorkerPool pool(2);
    std::atomic<int> ran{0};
    // Every index throws, so however the threads are scheduled each of the three (two workers and the
    // caller) can start at most one body before the failure stops the others.
    EXPECT_THROW(pool.ParallelFor(100000,
                                  [&](int) {
                                      ++ran;
                                      throw std::runtime_error("batch failed");
                                  }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 1);
    EXPECT_LE(ran.load(), 3);
    // The pool is still usable afterwards.
    std::atomic<int> again{0};
    pool.ParallelFor(64, [&](int) { ++again; });
    EXPECT_EQ(again.load(), 64);
}

}  // namespace
}  // namespace engine::detail
