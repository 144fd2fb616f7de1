/*
 * Checks that jobs give the same results serially and on worker threads, and that dependencies,
 * failures and waiting behave. Jobs are copied when scheduled, but the native containers in them
 * are handles, so a test reads results through its own copy after Complete and then disposes of
 * it. Tests that must hold a job mid-run use a shared atomic gate, which has to be opened before
 * anything waits for the held job. RunNearest and RunMoveJob each carry out one workload on a
 * given executor and return plain vectors, so two runs can be compared.
 */
#include "engine/jobs/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/transform.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/native_queue.h"
#include "engine/math/random.h"
#include "engine/time/player.h"

namespace engine {
namespace {

constexpr JobExecutor kExecutors[] = {JobExecutor::Serial, JobExecutor::Parallel};

// A game whose jobs run on the given executor.
struct ExecutorScope {
    explicit ExecutorScope(JobExecutor e) : player(PlayerOptions{.jobExecutor = e}) {}
    Player player;
};

// For every point, the nearest other point on the ground plane (ties keep the lower index).
struct NearestPointJob {
    NativeArray<Vector3> points;
    NativeArray<int> nearest;
    void Execute(int i) {
        float best = std::numeric_limits<float>::infinity();
        int found = -1;
        for (int k = 0; k < points.Length(); ++k) {
            if (k == i) continue;
            Vector3 d = points[k] - points[i];
            d.y = 0;
            float distance = d.magnitude();
            // The strict comparison lets the first of equally near points win; with a single point
            // nothing is compared and the result stays -1.
            if (distance < best) best = distance, found = k;
        }
        nearest[i] = found;
    }
};

std::vector<int> RunNearest(JobExecutor executor, const std::vector<Vector3>& points) {
    ExecutorScope scope(executor);
    NearestPointJob job{NativeArray<Vector3>(points, Allocator::TempJob),
                        NativeArray<int>(static_cast<int>(points.size()), Allocator::TempJob)};
    // 2000 points in batches of 16 make 125 batches, enough for the parallel executor to split the
    // job rather than loop over it.
    JobHandle handle = Jobs::ScheduleParallel(static_cast<int>(points.size()), 16, job);
    handle.Complete();
    std::vector<int> result = job.nearest.ToVector();
    job.points.Dispose();
    job.nearest.Dispose();
    return result;
}

TEST(JobsTest, NearestPointSearchGivesTheSameResultOnBothExecutors) {
    Random random(7);
    std::vector<Vector3> points;
    for (int i = 0; i < 2000; ++i)
        points.emplace_back(random.Range(-50.0f, 50.0f), random.Range(0.0f, 5.0f),
                            random.Range(-50.0f, 50.0f));
    points[1500] = points[20] + Vector3(0, 3, 0);  // height does not count: these two pair up

    std::vector<int> serial = RunNearest(JobExecutor::Serial, points);
    std::vector<int> parallel = RunNearest(JobExecutor::Parallel, points);
    EXPECT_EQ(serial, parallel);
    EXPECT_EQ(serial[20], 1500);
    EXPECT_EQ(serial[1500], 20);
}

TEST(JobsTest, ParallelWritersLandInIndexOrder) {
    std::vector<int> expected;
    for (int i = 0; i < 5000; ++i)
        for (int k = 0; k < i % 3; ++k) expected.push_back(i * 10 + k);

    for (JobExecutor executor : kExecutors) {
        ExecutorScope scope(executor);
        NativeQueue<int> queue(Allocator::TempJob);
        NativeList<int> list(Allocator::TempJob);
        auto queueWriter = queue.AsParallelWriter();
        auto listWriter = list.AsParallelWriter();
        // (5000 + 6) / 7 gives 715 batches, the last holding only 4998 and 4999. Writes are staged
        // with their index and sorted when the job finishes, so 50 and 51 from invocation 5 come
        // before 70 from invocation 7, whichever ran first.
        Jobs::ScheduleParallel(5000, 7, [=](int i) {
            for (int k = 0; k < i % 3; ++k) {
                queueWriter.Enqueue(i * 10 + k);
                listWriter.Add(i * 10 + k);
            }
        }).Complete();

        std::vector<int> fromQueue;
        int v = 0;
        while (queue.TryDequeue(v)) fromQueue.push_back(v);
        EXPECT_EQ(fromQueue, expected);
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
        queue.Dispose();
        list.Dispose();
    }
}

TEST(JobsTest, DependentJobWaitsForItsDependencies) {
    // Needs the parallel executor: the serial one would run the first job inside Schedule, where
    // it would block on the closed gate for good.
    ExecutorScope scope(JobExecutor::Parallel);
    auto gate = std::make_shared<std::atomic<bool>>(false);
    NativeArray<int> values(3, Allocator::TempJob);
    JobHandle first = Jobs::Schedule([gate, values]() mutable {
        gate->wait(false);
        values[0] = 40;
    });
    JobHandle second = Jobs::ScheduleParallel(100, 8, [values](int i) mutable {
        if (i == 0) values[1] = 2;
    });
    JobHandle sum = Jobs::Schedule([values]() mutable { values[2] = values[0] + values[1]; },
                                   JobHandle::CombineDependencies({first, second}));

    // second has no dependencies, so it can finish with the gate shut; if no worker has taken it,
    // Complete runs it here. sum stays unlaunched because the combined handle still waits for
    // first, so nothing writes values[2] while it is read below.
    second.Complete();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(sum.IsCompleted());
    EXPECT_EQ(values[2], 0);

    gate->store(true);
    gate->notify_all();
    sum.Complete();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(values[2], 42);
    values.Dispose();
}

TEST(JobsTest, CompleteRethrowsTheJobsFailureOnce) {
    for (JobExecutor executor : kExecutors) {
        ExecutorScope scope(executor);
        // 16 batches of four; index 33 fails in the one covering 32 to 35. The exception is kept
        // in the job and cleared when rethrown, so the second Complete finds the job completed and
        // returns quietly.
        JobHandle failing = Jobs::ScheduleParallel(64, 4, [](int i) {
            if (i == 33) throw std::runtime_error("bad index");
        });
        EXPECT_THROW(failing.Complete(), std::runtime_error);
        EXPECT_NO_THROW(failing.Complete());

        NativeArray<int> refused(1, Allocator::TempJob);
        // Scheduling is refused inside a job on the serial executor too, although that runs on the
        // main thread. The exception is caught within the job, so the array carries the outcome
        // out.
        Jobs::Schedule([refused]() mutable {
            try {
                Jobs::Schedule([] {});
            } catch (const std::logic_error&) {
                refused[0] = 1;
            }
        }).Complete();
        EXPECT_EQ(refused[0], 1);
        refused.Dispose();
    }
}

// The main thread takes part in a job it waits for, so a job completes while every worker is held up by
// others (and the main thread can schedule again afterwards).
TEST(JobsTest, CompleteRunsTheJobWhileEveryWorkerIsBusy) {
    ExecutorScope scope(JobExecutor::Parallel);
    auto gate = std::make_shared<std::atomic<bool>>(false);
    auto holding = std::make_shared<std::atomic<int>>(0);
    std::vector<JobHandle> blockers;
    for (int i = 0; i < Jobs::workerCount(); ++i)
        blockers.push_back(Jobs::Schedule([gate, holding] {
            ++*holding;
            gate->wait(false);
        }));
    // Give the workers a chance to pick the blockers up; the test holds either way.
    for (int spin = 0; spin < 100000 && holding->load() < Jobs::workerCount(); ++spin)
        std::this_thread::yield();

    NativeArray<int> squares(256, Allocator::TempJob);
    // While the workers are held, waiting has to do the work: Complete claims the queued job and
    // runs its 32 batches on this thread.
    Jobs::ScheduleParallel(256, 8, [squares](int i) mutable { squares[i] = i * i; }).Complete();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(squares[i], i * i);
    squares.Dispose();
    // While running batches the main thread counts as a worker, and scheduling throws on a worker;
    // this checks that the mark was taken off again.
    EXPECT_NO_THROW(Jobs::Schedule([] {}));

    gate->store(true);
    gate->notify_all();
    JobHandle::CompleteAll(blockers);
}

// Moves each transform by an amount of its index and turns it; records which indexes ran.
struct MoveJob {
    NativeArray<int> visited;
    void Execute(int index, TransformAccess& t) {
        // index is the entry's place in the transform array, not its place among the live ones, so
        // entries 5 and 7 leave gaps here.
        visited[index] = 1;
        t.set_position(t.position() + Vector3(0.5f * index, 0, 1));
        t.set_rotation(t.rotation() * Quaternion::Euler(0, 3.0f * index, 0));
    }
};

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

std::vector<Placement> RunMoveJob(JobExecutor executor, Player& player, std::vector<int>& visited) {
    Jobs::SetExecutor(executor);
    GameObject* parent = GameObject::Create("parent");
    parent->transform().set_position(Vector3(1, 2, 3));
    parent->transform().set_rotation(Quaternion::Euler(0, 30, 0));
    TransformAccessArray transforms(8);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        // Odd-numbered objects hang under the moved and turned parent, even ones are roots, so the
        // job meets both kinds.
        GameObject* go = GameObject::Create("unit", i % 2 ? &parent->transform() : nullptr);
        go->transform().set_localPosition(Vector3(static_cast<float>(i), 0, -static_cast<float>(i)));
        transforms.Add(&go->transform());
        objects.push_back(go);
    }
    transforms.Set(5, nullptr);
    // The array entry for 7 outlives its object; objects[7] must not be used after the step, hence
    // the skips of 7 below.
    Destroy(objects[7]);
    player.Step(0.02f);  // frees it

    MoveJob job{NativeArray<int>(100, Allocator::TempJob)};
    // Placements are copied now. The 98 live entries fit in one batch of 256, so even the parallel
    // executor runs them as a single loop; the serial one has already run the job when this
    // returns, with only the write-back left for Complete.
    JobHandle handle = Jobs::ScheduleParallel(transforms, job);
    Vector3 before = objects[3]->transform().position();
    player.Step(0.02f);
    EXPECT_EQ(objects[3]->transform().position(), before);  // nothing is written back before Complete
    handle.Complete();
    // The child of the turned parent moved in world space, as the job said.
    Vector3 expected = before + Vector3(1.5f, 0, 1);
    Vector3 after = objects[3]->transform().position();
    EXPECT_NEAR(after.x, expected.x, 1e-4f);
    EXPECT_NEAR(after.y, expected.y, 1e-4f);
    EXPECT_NEAR(after.z, expected.z, 1e-4f);

    std::vector<Placement> out;
    for (int i = 0; i < 100; ++i)
        if (i != 7) out.push_back({objects[i]->transform().position(), objects[i]->transform().rotation()});
    visited = job.visited.ToVector();
    job.visited.Dispose();
    transforms.Dispose();
    Destroy(parent);
    for (int i = 0; i < 100; ++i)
        if (i != 7) Destroy(objects[i]);
    player.Step(0.02f);
    return out;
}

TEST(JobsTest, TransformJobGivesTheSameResultOnBothExecutors) {
    Player player;
    player.Step(0.02f);
    std::vector<int> serialVisited, parallelVisited;
    std::vector<Placement> serial = RunMoveJob(JobExecutor::Serial, player, serialVisited);
    std::vector<Placement> parallel = RunMoveJob(JobExecutor::Parallel, player, parallelVisited);

    ASSERT_EQ(serial.size(), parallel.size());
    for (size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].position, parallel[i].position) << i;
        EXPECT_EQ(serial[i].rotation.x, parallel[i].rotation.x) << i;
        EXPECT_EQ(serial[i].rotation.y, parallel[i].rotation.y) << i;
        EXPECT_EQ(serial[i].rotation.w, parallel[i].rotation.w) << i;
    }
    EXPECT_EQ(serialVisited, parallelVisited);
    EXPECT_EQ(serialVisited[5], 0);  // empty entry
    EXPECT_EQ(serialVisited[7], 0);  // destroyed transform
    EXPECT_EQ(serialVisited[6], 1);
    EXPECT_EQ(serial[0].position, Vector3(0, 0, 1));
}

TEST(JobsTest, TheExecutorIsChosenPerPlayer) {
    // No Player exists at this point, so the default is reported and the attempt to set an
    // executor has nothing to apply to.
    EXPECT_EQ(Jobs::executor(), JobExecutor::Serial);
    EXPECT_THROW(Jobs::SetExecutor(JobExecutor::Parallel), std::logic_error);
    {
        Player player(PlayerOptions{.jobExecutor = JobExecutor::Parallel});
        EXPECT_EQ(Jobs::executor(), JobExecutor::Parallel);
        Jobs::SetExecutor(JobExecutor::Serial);
        EXPECT_EQ(player.jobExecutor(), JobExecutor::Serial);
    }
    EXPECT_EQ(Jobs::executor(), JobExecutor::Serial);
}

}  // namespace
}  // namespace engine
