/*
 * Measures a brute-force nearest-neighbour search over random ground points, run through the job
 * system serially or in parallel. The work grows with the square of the point count: 500 points
 * take about 250,000 distance checks, 2000 about 4 million.
 */
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "engine/jobs/jobs.h"
#include "engine/jobs/native_array.h"
#include "engine/math/random.h"
#include "engine/time/player.h"

namespace {

using namespace engine;

// The shape of a battle's target search: for each of n units the nearest other one on the ground.
struct NearestJob {
    NativeArray<Vector3> points;
    NativeArray<int> nearest;
    void Execute(int i) {
        float best = std::numeric_limits<float>::infinity();
        // Stays -1 when there is no other point, as with n = 1. The strict comparison below keeps
        // the lowest index on a tie.
        int found = -1;
        for (int k = 0; k < points.Length(); ++k) {
            if (k == i) continue;
            Vector3 d = points[k] - points[i];
            d.y = 0;
            float distance = d.sqrMagnitude();
            if (distance < best) {
                best = distance;
                found = k;
            }
        }
        // Each call writes its own element and just reads the points, so calls can run at once
        // without a lock.
        nearest[i] = found;
    }
};

void NearestSearch(benchmark::State& state, JobExecutor executor) {
    int n = static_cast<int>(state.range(0));
    // The fixed seed gives both executors the same points.
    Random random(11);
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(random.Range(-50.0f, 50.0f), 0, random.Range(-50.0f, 50.0f));
    Player player(PlayerOptions{.jobExecutor = executor});
    NearestJob job{NativeArray<Vector3>(points, Allocator::Persistent),
                   NativeArray<int>(n, Allocator::Persistent)};
    for (auto _ : state) {
        Jobs::ScheduleParallel(n, 16, job).Complete();
        benchmark::DoNotOptimize(job.nearest[0]);
    }
    // Persistent arrays are freed by hand, after the last Complete.
    job.points.Dispose();
    job.nearest.Dispose();
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(NearestSearch, Serial, JobExecutor::Serial)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(NearestSearch, Parallel, JobExecutor::Parallel)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
