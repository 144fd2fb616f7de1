/*
 * Keeps a growable first-in, first-out queue in one contiguous buffer plus a head index: new
 * entries go on the end, and taking one advances the head instead of moving the rest. The handle
 * and its parallel writers share one store through a shared_ptr, so copies of a handle see the
 * same entries. Inside a job, writes are staged under the job's serial and the invocation's index,
 * and they reach the buffer when MergeStaged replays them through Push.
 */
#pragma once

#include <memory>
#include <stdexcept>

#include "engine/jobs/native_array.h"

namespace engine {

namespace detail {

template <class T>
class NativeQueueStore final : public NativeAllocation, public StagedTarget {
  public:
    explicit NativeQueueStore(Allocator allocator) : NativeAllocation("NativeQueue", allocator) {}
    NativeBuffer<T> buffer;
    // Entries before head are already taken but still occupy the buffer; the live ones are [head,
    // buffer.length()).
    int head = 0;
    StagedWrites<T> staged;

    int count() const { return buffer.length() - head; }
    void Push(const T& value) { buffer.PushBack(value); }
    // Needs at least one live entry and does not check for it: Dequeue and TryDequeue test count()
    // first.
    T Pop() {
        T value = buffer.data()[head++];
        // Reclaim the consumed front once it is the larger part.
        if (head == buffer.length()) {
            buffer.Truncate(0);
            head = 0;
        } else if (head > 32 && head * 2 > buffer.length()) {
            // With 100 entries and 51 taken, 51 * 2 > 100, so the 49 left move to the front. Fewer
            // entries move than were taken since head was last 0, which keeps the average cost of
            // a Pop constant.
            buffer.Erase(0, head);
            head = 0;
        }
        return value;
    }

    void MergeStaged(long serial) override {
        staged.Merge(serial, [this](const T& value) { Push(value); });
    }

  protected:
    void FreeMemory() override {
        buffer.Free();
        // Reset together with the buffer, or count() would go negative.
        head = 0;
        staged.Clear();
    }
};

}  // namespace detail

// First in, first out, for plain data. A handle like NativeArray. Parallel invocations enqueue through
// AsParallelWriter(); a job's entries land when it finishes, in index order.
template <class T>
class NativeQueue {
  public:
    class ParallelWriter {
      public:
        void Enqueue(const T& value) const {
            auto& store = detail::Checked(store_, kKind);
            const detail::JobContext& ctx = detail::t_jobContext;
            if (!ctx.job) {
                store.Push(value);
                return;
            }
            // Only the staging area is written here, so Count() does not include the entry until
            // the merge.
            store.staged.Stage(ctx.serial, ctx.index, value);
            detail::TouchStaged(ctx.job, store_);
        }

      private:
        friend class NativeQueue;
        explicit ParallelWriter(std::shared_ptr<detail::NativeQueueStore<T>> store)
            : store_(std::move(store)) {}
        std::shared_ptr<detail::NativeQueueStore<T>> store_;
    };

    NativeQueue() = default;
    explicit NativeQueue(Allocator allocator)
        : store_(std::make_shared<detail::NativeQueueStore<T>>(allocator)) {}

    // Looks at store_ directly rather than through Checked, so a default-constructed handle can be
    // asked too.
    bool IsCreated() const { return store_ && !store_->disposed(); }
    int Count() const { return Store().count(); }
    bool IsEmpty() const { return Count() == 0; }
    Allocator allocator() const { return Store().allocator(); }

    void Enqueue(const T& value) { Store().Push(value); }
    // Throws std::out_of_range on an empty queue.
    T Dequeue() {
        auto& store = Store();
        if (store.count() == 0) throw std::out_of_range("NativeQueue: dequeue from an empty queue");
        return store.Pop();
    }
    // Leaves out unchanged when the queue is empty.
    bool TryDequeue(T& out) {
        auto& store = Store();
        if (store.count() == 0) return false;
        out = store.Pop();
        return true;
    }
    T Peek() const {
        auto& store = Store();
        if (store.count() == 0) throw std::out_of_range("NativeQueue: peek at an empty queue");
        return store.buffer.data()[store.head];
    }
    void Clear() {
        auto& store = Store();
        // Staged entries are not dropped here; they still land when their job is merged.
        store.buffer.Truncate(0);
        store.head = 0;
    }
    // The entries front to back, in a new array.
    NativeArray<T> ToArray(Allocator allocator) const {
        auto& store = Store();
        return NativeArray<T>(std::span<const T>(store.buffer.data() + store.head, store.count()), allocator);
    }
    ParallelWriter AsParallelWriter() const {
        // Called for its check alone, so a bad handle shows up here and not first inside a job.
        Store();
        return ParallelWriter(store_);
    }

    void Dispose() { Store().Dispose(); }

  private:
    static constexpr const char* kKind = "NativeQueue";
    detail::NativeQueueStore<T>& Store() const { return detail::Checked(store_, kKind); }
    std::shared_ptr<detail::NativeQueueStore<T>> store_;
};

}  // namespace engine
