#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/jobs/job_context.h"
#include "engine/jobs/native_buffer.h"
#include "engine/jobs/native_container.h"

namespace engine {

namespace detail {

// Storage shared by an array or a list and every handle to it.
template <class T>
class NativeStore final : public NativeAllocation, public StagedTarget {
  public:
    NativeStore(const char* kind, Allocator allocator) : NativeAllocation(kind, allocator) {}
    NativeBuffer<T> buffer;
    StagedWrites<T> staged;

    void MergeStaged(long serial) override {
        staged.Merge(serial, [this](const T& value) { buffer.PushBack(value); });
    }

  protected:
    void FreeMemory() override {
        buffer.Free();
        staged.Clear();
    }
};

}  // namespace detail

template <class T>
class NativeList;

// A fixed-length block of plain data for jobs.
//
// A NativeArray is a handle: copies (a job struct copied when it is scheduled, say) share the same
// memory, so what a job writes is read through the caller's handle after JobHandle::Complete. To give a
// job a snapshot instead, copy the contents: NativeArray<T>(source, Allocator::TempJob).
// Dispose frees the memory for every handle at once; the memory is also freed when the last handle goes
// away (debug builds report that as a leak, see NativeLeakCheck). Every access is bounds-checked.
template <class T>
class NativeArray {
  public:
    NativeArray() = default;
    NativeArray(int length, Allocator allocator, NativeArrayOptions options = NativeArrayOptions::ClearMemory)
        : store_(MakeStore(length, allocator)) {
        store_->buffer.Allocate(length, options == NativeArrayOptions::ClearMemory);
    }
    NativeArray(std::span<const T> source, Allocator allocator)
        : NativeArray(static_cast<int>(source.size()), allocator, NativeArrayOptions::UninitializedMemory) {
        std::copy(source.begin(), source.end(), store_->buffer.data());
    }
    // A new array holding a copy of `source`'s contents.
    NativeArray(const NativeArray& source, Allocator allocator) : NativeArray(source.AsSpan(), allocator) {}

    NativeArray(const NativeArray&) = default;
    NativeArray& operator=(const NativeArray&) = default;
    NativeArray(NativeArray&&) noexcept = default;
    NativeArray& operator=(NativeArray&&) noexcept = default;

    bool IsCreated() const { return store_ && !store_->disposed(); }
    int Length() const { return Store().buffer.length(); }
    Allocator allocator() const { return Store().allocator(); }

    T& operator[](int index) { return At(index); }
    const T& operator[](int index) const { return At(index); }

    T* begin() const { return Store().buffer.data(); }
    T* end() const { return begin() + Length(); }
    std::span<T> AsSpan() const { return std::span<T>(begin(), static_cast<size_t>(Length())); }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    // Both copies need equal lengths.
    void CopyFrom(std::span<const T> source) {
        if (static_cast<long>(source.size()) != Length())
            throw std::invalid_argument("NativeArray.CopyFrom: source length differs from the array's");
        std::copy(source.begin(), source.end(), begin());
    }
    void CopyTo(std::span<T> destination) const {
        if (static_cast<long>(destination.size()) != Length())
            throw std::invalid_argument("NativeArray.CopyTo: destination length differs from the array's");
        std::copy(begin(), end(), destination.begin());
    }

    // A view of a list cannot be disposed; dispose the list.
    void Dispose() {
        Store();
        if (view_) throw std::logic_error("NativeArray: a view of a NativeList cannot be disposed");
        store_->Dispose();
    }

  private:
    friend class NativeList<T>;
    static constexpr const char* kKind = "NativeArray";
    NativeArray(std::shared_ptr<detail::NativeStore<T>> store, bool view)
        : store_(std::move(store)), view_(view) {}

    // Validates first, so a refused array is never tracked.
    static std::shared_ptr<detail::NativeStore<T>> MakeStore(int length, Allocator allocator) {
        if (length < 0) throw std::invalid_argument("NativeArray length must not be negative");
        return std::make_shared<detail::NativeStore<T>>(kKind, allocator);
    }
    detail::NativeStore<T>& Store() const { return detail::Checked(store_, kKind); }
    T& At(int index) const {
        auto& store = Store();
        if (index < 0 || index >= store.buffer.length())
            detail::ThrowIndexOutOfRange(kKind, index, store.buffer.length());
        return store.buffer.data()[index];
    }

    std::shared_ptr<detail::NativeStore<T>> store_;
    bool view_ = false;
};

}  // namespace engine
