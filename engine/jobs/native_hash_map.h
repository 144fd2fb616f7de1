/*
 * Stores a map as a dense vector of key and value pairs plus an index from each key to its
 * position in that vector. Lookups go through the index, while enumeration walks the vector and so
 * does not depend on hash order. Every change must keep the two in step: each key in slots points
 * at the entry holding that key, and both have the same size. All handles share one store, and
 * each access through a handle first checks that it exists and is not disposed.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/jobs/native_array.h"

namespace engine {

namespace detail {

// Holds the two structures behind every handle to one map.
template <class K, class V>
class NativeHashMapStore final : public NativeAllocation {
  public:
    explicit NativeHashMapStore(Allocator allocator) : NativeAllocation("NativeHashMap", allocator) {}
    std::vector<std::pair<K, V>> entries;
    std::unordered_map<K, int> slots;

  protected:
    void FreeMemory() override {
        // Swapping with an empty temporary releases the storage; clear() would keep the vector's
        // capacity.
        std::vector<std::pair<K, V>>().swap(entries);
        std::unordered_map<K, int>().swap(slots);
    }
};

}  // namespace detail

// Key to value map of plain data. A handle like NativeArray. Not written from parallel invocations.
// Enumeration (keys, values, entries) is in insertion order, except that Remove moves the last entry
// into the removed one's place: the same calls give the same order on every run.
template <class K, class V>
class NativeHashMap {
  public:
    NativeHashMap() = default;
    // A negative capacity throws before a store exists, so it is never tracked as a live
    // container. Capacity is only a reservation, and the map grows past it.
    NativeHashMap(int capacity, Allocator allocator)
        : store_(capacity >= 0 ? std::make_shared<detail::NativeHashMapStore<K, V>>(allocator)
                               : throw std::invalid_argument("NativeHashMap capacity must not be negative")) {
        store_->entries.reserve(capacity);
        store_->slots.reserve(capacity);
    }

    bool IsCreated() const { return store_ && !store_->disposed(); }
    int Count() const { return static_cast<int>(Store().entries.size()); }
    bool IsEmpty() const { return Count() == 0; }
    Allocator allocator() const { return Store().allocator(); }

    // False (and no change) when the key is present.
    bool TryAdd(const K& key, const V& value) {
        auto& store = Store();
        // The current size is the position the new entry is about to take: with two entries
        // present, a new key maps to 2. For a key already there try_emplace changes nothing.
        auto [it, added] = store.slots.try_emplace(key, static_cast<int>(store.entries.size()));
        if (!added) return false;
        store.entries.emplace_back(key, value);
        return true;
    }
    // Throws std::invalid_argument when the key is present.
    void Add(const K& key, const V& value) {
        if (!TryAdd(key, value)) throw std::invalid_argument("NativeHashMap: the key is already present");
    }
    // Adds or replaces.
    void Set(const K& key, const V& value) {
        auto& store = Store();
        auto it = store.slots.find(key);
        if (it == store.slots.end())
            TryAdd(key, value);
        else
            store.entries[it->second].second = value;
    }
    // Leaves out untouched when the key is missing.
    bool TryGetValue(const K& key, V& out) const {
        auto& store = Store();
        auto it = store.slots.find(key);
        if (it == store.slots.end()) return false;
        out = store.entries[it->second].second;
        return true;
    }
    // Throws std::out_of_range for a missing key.
    V operator[](const K& key) const {
        V value{};
        if (!TryGetValue(key, value)) throw std::out_of_range("NativeHashMap: the key is not present");
        return value;
    }
    bool ContainsKey(const K& key) const { return Store().slots.count(key) > 0; }
    // Constant time on average, since one entry at most is moved. With keys 1, 2, 3 in slots 0 to
    // 2, removing 1 moves 3 to slot 0 and points its index there.
    bool Remove(const K& key) {
        auto& store = Store();
        auto it = store.slots.find(key);
        if (it == store.slots.end()) return false;
        int slot = it->second;
        store.slots.erase(it);
        int last = static_cast<int>(store.entries.size()) - 1;
        // Skipped when the removed entry is itself the last: the index write below would put the
        // erased key back.
        if (slot != last) {
            store.entries[slot] = std::move(store.entries[last]);
            store.slots[store.entries[slot].first] = slot;
        }
        store.entries.pop_back();
        return true;
    }
    void Clear() {
        Store().entries.clear();
        Store().slots.clear();
    }

    // Refers to the live vector: later changes show through it, and an add or remove can
    // invalidate its iterators.
    const std::vector<std::pair<K, V>>& entries() const { return Store().entries; }
    // Filled in entry order, as GetValueArray is, so position i in both belongs to the same pair
    // if the map did not change in between. The caller disposes the result.
    NativeArray<K> GetKeyArray(Allocator allocator) const {
        NativeArray<K> out(Count(), allocator, NativeArrayOptions::UninitializedMemory);
        for (int i = 0; i < Count(); ++i) out[i] = Store().entries[i].first;
        return out;
    }
    NativeArray<V> GetValueArray(Allocator allocator) const {
        NativeArray<V> out(Count(), allocator, NativeArrayOptions::UninitializedMemory);
        for (int i = 0; i < Count(); ++i) out[i] = Store().entries[i].second;
        return out;
    }

    void Dispose() { Store().Dispose(); }

  private:
    detail::NativeHashMapStore<K, V>& Store() const { return detail::Checked(store_, "NativeHashMap"); }
    std::shared_ptr<detail::NativeHashMapStore<K, V>> store_;
};

}  // namespace engine
