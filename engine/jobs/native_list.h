#pragma once

#include <memory>
#include <span>
#include <stdexcept>

#include "engine/jobs/native_array.h"

namespace engine {

// A growable block of plain data for jobs. A handle like NativeArray (copies share the memory).
// Main-thread methods may not be called while a job uses the list; jobs running in parallel append
// through AsParallelWriter().
template <class T>
class NativeList {
  public:
    // Appends from parallel invocations. The appends of one job land when the job finishes, in index
    // order (an invocation's own appends in the order made), whatever the executor. Outside a job they
    // land at once.
    class ParallelWriter {
      public:
        void Add(const T& value) const {
            auto& store = detail::Checked(store_, kKind);
            const detail::JobContext& ctx = detail::t_jobContext;
            if (!ctx.job) {
                store.buffer.PushBack(value);
                return;
            }
            store.staged.Stage(ctx.serial, ctx.index, value);
            detail::TouchStaged(ctx.job, store_);
        }

      private:
        friend class NativeList;
        explicit ParallelWriter(std::shared_ptr<detail::NativeStore<T>> store) : store_(std::move(store)) {}
        std::shared_ptr<detail::NativeStore<T>> store_;
    };

    NativeList() = default;
    explicit NativeList(Allocator allocator) : NativeList(0, allocator) {}
    NativeList(int initialCapacity, Allocator allocator)
        : store_(initialCapacity >= 0
                     ? std::make_shared<detail::NativeStore<T>>(kKind, allocator)
                     : throw std::invalid_argument("NativeList capacity must not be negative")) {
        store_->buffer.Reserve(initialCapacity);
    }

    bool IsCreated() const { return store_ && !store_->disposed(); }
    int Length() const { return Store().buffer.length(); }
    int Capacity() const { return Store().buffer.capacity(); }
    bool IsEmpty() const { return Length() == 0; }
    Allocator allocator() const { return Store().allocator(); }

    T& operator[](int index) { return At(index); }
    const T& operator[](int index) const { return At(index); }
    T* begin() const { return Store().buffer.data(); }
    T* end() const { return begin() + Length(); }
    std::span<T> AsSpan() const { return std::span<T>(begin(), static_cast<size_t>(Length())); }

    void Add(const T& value) { Store().buffer.PushBack(value); }
    void AddRange(std::span<const T> values) {
        auto& buffer = Store().buffer;
        buffer.Reserve(buffer.length() + static_cast<int>(values.size()));
        for (const T& v : values) buffer.PushBack(v);
    }
    // Keeps the order of the rest.
    void RemoveAt(int index) {
        At(index);
        Store().buffer.Erase(index, 1);
    }
    // Moves the last element into the hole (order not kept, constant time).
    void RemoveAtSwapBack(int index) {
        T& slot = At(index);
        auto& buffer = Store().buffer;
        slot = buffer.data()[buffer.length() - 1];
        buffer.Truncate(buffer.length() - 1);
    }
    void Clear() { Store().buffer.Truncate(0); }
    // New elements are zeroed with ClearMemory.
    void Resize(int length, NativeArrayOptions options) {
        Store().buffer.Resize(length, options == NativeArrayOptions::ClearMemory);
    }
    void SetCapacity(int capacity) {
        if (capacity < Length()) throw std::invalid_argument("NativeList capacity below its length");
        Store().buffer.Reserve(capacity);
    }
    int IndexOf(const T& value) const {
        for (int i = 0; i < Length(); ++i)
            if (begin()[i] == value) return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    // A view of the list as an array: it shares the memory and follows the list's length. Valid until
    // the list is disposed; the view itself cannot be disposed.
    NativeArray<T> AsArray() const {
        Store();
        return NativeArray<T>(store_, true);
    }
    // A copy of the contents in a new array.
    NativeArray<T> ToArray(Allocator allocator) const {
        return NativeArray<T>(std::span<const T>(begin(), end()), allocator);
    }
    ParallelWriter AsParallelWriter() const {
        Store();
        return ParallelWriter(store_);
    }

    void Dispose() { Store().Dispose(); }

  private:
    static constexpr const char* kKind = "NativeList";
    detail::NativeStore<T>& Store() const { return detail::Checked(store_, kKind); }
    T& At(int index) const {
        auto& store = Store();
        if (index < 0 || index >= store.buffer.length())
            detail::ThrowIndexOutOfRange(kKind, index, store.buffer.length());
        return store.buffer.data()[index];
    }

    std::shared_ptr<detail::NativeStore<T>> store_;
};

}  // namespace engine
