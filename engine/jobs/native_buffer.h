/*
 * Owns one heap block of T and tracks how much of it is in use, with length_ never above
 * capacity_. Growth moves the elements to a larger block, so pointers taken from data() go stale
 * after a Reserve, Resize or PushBack that grows. Shrinking only lowers the length and leaves the
 * old values in the block.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine::detail {

// Growable storage of plain data, shared by the array, list and queue stores.
template <class T>
class NativeBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "native containers hold plain data only");

  public:
    T* data() const { return data_.get(); }
    int length() const { return length_; }
    int capacity() const { return capacity_; }

    // new T[] runs T's default initialisation, which leaves an int indeterminate; clear then
    // overwrites every byte with zero.
    void Allocate(int length, bool clear) {
        if (length < 0) throw std::invalid_argument("native container length must not be negative");
        data_.reset(new T[static_cast<size_t>(length)]);
        if (clear && length > 0) std::memset(static_cast<void*>(data_.get()), 0, sizeof(T) * length);
        length_ = capacity_ = length;
    }

    // Never shrinks. The new block is allocated before the old one is let go, so a failed
    // allocation leaves the buffer as it was.
    void Reserve(int capacity) {
        if (capacity <= capacity_) return;
        std::unique_ptr<T[]> grown(new T[static_cast<size_t>(capacity)]);
        std::copy(data_.get(), data_.get() + length_, grown.get());
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    void Resize(int length, bool clear) {
        if (length < 0) throw std::invalid_argument("native container length must not be negative");
        // At least doubles: growing from capacity 4 to length 5 reserves 8.
        if (length > capacity_) Reserve(std::max(length, capacity_ * 2));
        // Slots past the old length may still hold values from before a shrink, so they are zeroed
        // even when no new block was needed.
        if (clear && length > length_)
            std::memset(static_cast<void*>(data_.get() + length_), 0, sizeof(T) * (length - length_));
        length_ = length;
    }

    // Shrinks only.
    void Truncate(int length) {
        if (length >= 0 && length < length_) length_ = length;
    }

    void PushBack(const T& value) {
        // Capacity goes 0, 4, 8, 16, so a run of appends copies each element a small number of
        // times on average.
        if (length_ == capacity_) Reserve(std::max(4, capacity_ * 2));
        data_[length_++] = value;
    }

    // Does no range check: index and count must lie within the length, as NativeList::RemoveAt
    // ensures first.
    void Erase(int index, int count) {
        std::copy(data_.get() + index + count, data_.get() + length_, data_.get() + index);
        length_ -= count;
    }

    void Free() {
        data_.reset();
        length_ = capacity_ = 0;
    }

  private:
    std::unique_ptr<T[]> data_;
    int length_ = 0;
    int capacity_ = 0;
};

}  // namespace engine::detail
