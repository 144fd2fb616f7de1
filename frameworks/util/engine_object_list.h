#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace Tovarin {

// A list of engine objects with a parallel list of their instance ids, so lookups compare ids and never
// addresses. Items are held by handle: the indexer answers null for an item whose object is gone.
template <class T>
class EngineObjectList {
    static_assert(std::is_base_of_v<engine::Object, T>, "items must be engine objects");

  public:
    int Count() const { return count; }

    // The item at an index, or null once its object has been destroyed.
    T* operator[](int index) const { return instances[CheckIndex(index, "the indexer")].get(); }

    const std::vector<int>& Ids() const { return ids; }

    void Add(T* item) {
        CheckItem(item);
        ids.push_back(IdOf(item));
        instances.emplace_back(item);
        ++count;
    }

    // Appends unless the id is present; true when appended.
    bool AddUnique(T* item) {
        CheckItem(item);
        if (IndexOf(item) >= 0) return false;
        Add(item);
        return true;
    }

    // Index of the item's id, or -1.
    int IndexOf(const T* item) const {
        if (!item) return -1;
        int id = IdOf(item);
        for (int i = 0; i < count; ++i)
            if (ids[static_cast<std::size_t>(i)] == id) return i;
        return -1;
    }

    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    // Removes the first entry with the item's id, keeping the order; the index it had, or -1.
    int Remove(const T* item) {
        int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index;
    }

    // Removes the first entry with the item's id by swap-back; true when found.
    bool RemoveSwapBack(const T* item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAtSwapBack(index);
        return true;
    }

    // Keeps the order of the rest. An index outside the list throws std::out_of_range.
    void RemoveAt(int index) {
        auto offset = static_cast<std::ptrdiff_t>(CheckIndex(index, "RemoveAt"));
        ids.erase(ids.begin() + offset);
        instances.erase(instances.begin() + offset);
        --count;
    }

    // The last entry moves into the index. An index outside the list throws std::out_of_range.
    void RemoveAtSwapBack(int index) {
        std::size_t i = CheckIndex(index, "RemoveAtSwapBack");
        if (i + 1 < ids.size()) {
            ids[i] = ids.back();
            instances[i] = std::move(instances.back());
        }
        ids.pop_back();
        instances.pop_back();
        --count;
    }

    void Clear() {
        ids.clear();
        instances.clear();
        count = 0;
    }

  private:
    static int IdOf(const T* item) { return static_cast<const engine::Object*>(item)->GetInstanceID(); }

    static void CheckItem(const T* item) {
        if (!item) throw std::invalid_argument("a null item cannot be added to an EngineObjectList");
    }

    std::size_t CheckIndex(int index, const char* operation) const {
        if (index < 0 || index >= count)
            throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                                    " is out of range (count " + std::to_string(count) + ")");
        return static_cast<std::size_t>(index);
    }

    int count = 0;
    std::vector<int> ids;
    std::vector<engine::Ref<T>> instances;
};

}  // namespace Tovarin
