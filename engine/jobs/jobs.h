#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/jobs/job_context.h"
#include "engine/jobs/job_executor.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/transform_access_array.h"

namespace engine {

// Scheduling work off the main thread.
//
// Rules for jobs (what makes the executors agree):
//   - A job is copied when it is scheduled and works only on that copy: plain values and native
//     containers (NativeArray, NativeList, NativeQueue, NativeHashMap), which are handles, so give it
//     copies of data the main thread will change (NativeArray<T>(source, Allocator::TempJob)).
//   - A job never touches engine objects (game objects, components, transforms, logging, time,
//     random sources): those belong to the main thread. Transforms go through ScheduleParallel over a
//     TransformAccessArray.
//   - Invocation i of a parallel job writes only slot i of its outputs (or appends through a
//     container's ParallelWriter, whose entries land in index order when the job finishes). Each batch
//     of `batchSize` consecutive indexes runs on its own copy of the job.
//   - Jobs writing the same container are chained by dependencies, and the main thread reads results
//     only after Complete.
// Schedule and Complete are main-thread calls; scheduling from inside a job throws std::logic_error.
//
// A job is any copyable callable, or a struct with Execute() (single), Execute(int index) (parallel)
// or Execute(int index, TransformAccess&) (transforms).
class Jobs {
  public:
    // The running Player's executor (chosen by PlayerOptions::jobExecutor); jobs scheduled without a
    // Player run serially. Setting completes every running job first and throws std::logic_error
    // without a Player.
    static void SetExecutor(JobExecutor executor);
    static JobExecutor executor();

    // One invocation.
    template <class J>
    static JobHandle Schedule(J job, JobHandle dependsOn = {}) {
        auto copy = std::make_shared<J>(std::move(job));
        return ScheduleBatches(1, 1, [copy](int, int) { InvokeSingle(*copy); }, std::move(dependsOn), {});
    }

    // Invocations 0 .. length-1, in batches of batchSize consecutive indexes.
    template <class J>
    static JobHandle ScheduleParallel(int length, int batchSize, J job, JobHandle dependsOn = {}) {
        auto copy = std::make_shared<const J>(std::move(job));
        return ScheduleBatches(length, batchSize,
                               [copy](int begin, int end) {
                                   J local = *copy;
                                   for (int i = begin; i < end; ++i) {
                                       detail::SetJobIndex(i);
                                       InvokeIndex(local, i);
                                   }
                               },
                               std::move(dependsOn), {});
    }

    // One invocation per live transform of the array, with the transform's index in the array and a
    // copy of its placement taken now; what the job sets is written back by Complete. The dependency
    // is completed first, so the copies see its write-backs.
    template <class J>
    static JobHandle ScheduleParallel(const TransformAccessArray& transforms, J job,
                                      JobHandle dependsOn = {}) {
        dependsOn.Complete();
        auto snapshot = std::make_shared<detail::TransformSnapshot>(transforms.TakeSnapshot());
        auto copy = std::make_shared<const J>(std::move(job));
        int count = static_cast<int>(snapshot->indexes.size());
        return ScheduleBatches(
            count, kTransformBatchSize,
            [copy, snapshot](int begin, int end) {
                J local = *copy;
                for (int k = begin; k < end; ++k) {
                    int index = snapshot->indexes[k];
                    detail::SetJobIndex(index);
                    InvokeTransform(local, index, snapshot->access[k]);
                }
            },
            {}, [snapshot] { snapshot->WriteBack(); });
    }

    // Waits until no job is running (main-thread finishes are left to each handle's Complete).
    static void CompleteAll();
    // Threads the parallel executor may use.
    static int workerCount();

    static constexpr int kTransformBatchSize = 256;

  private:
    friend class JobHandle;

    static JobHandle ScheduleBatches(int length, int batchSize, std::function<void(int, int)> batch,
                                     JobHandle dependsOn, std::function<void()> onComplete);

    template <class J>
    static void InvokeSingle(J& job) {
        if constexpr (requires { job.Execute(); })
            job.Execute();
        else
            job();
    }
    template <class J>
    static void InvokeIndex(J& job, int index) {
        if constexpr (requires { job.Execute(index); })
            job.Execute(index);
        else
            job(index);
    }
    template <class J>
    static void InvokeTransform(J& job, int index, TransformAccess& transform) {
        if constexpr (requires { job.Execute(index, transform); })
            job.Execute(index, transform);
        else
            job(index, transform);
    }
};

}  // namespace engine
