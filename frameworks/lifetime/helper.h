#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace Tovarin::LifetimeManagement {

// List operations of the registry. Removal is swap-back: order is not kept, so nothing is shifted.
struct Helper {
    // True when any non-empty element of the array equals any of the values.
    template <class T, class U>
    static bool Contains(const std::vector<T>& array, std::initializer_list<U> values) {
        for (const auto& element : array) {
            if constexpr (std::is_pointer_v<T>)
                if (element == nullptr) continue;
            for (const auto& value : values)
                if (element == value) return true;
        }
        return false;
    }

    // Appends unless the same item is already there; true when appended.
    template <class T>
    static bool AddUnique(std::vector<T>& list, const T& item) {
        for (const auto& element : list)
            if (element == item) return false;
        list.push_back(item);
        return true;
    }

    // Finds the item, moves the last element into its slot and drops the last slot; true when found.
    template <class T>
    static bool RemoveSwapBack(std::vector<T>& list, const T& item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                RemoveAtSwapBack(list, i);
                return true;
            }
        return false;
    }

    template <class T>
    static void RemoveAtSwapBack(std::vector<T>& list, size_t index) {
        if (index + 1 < list.size()) list[index] = std::move(list.back());
        list.pop_back();
    }
};

}  // namespace Tovarin::LifetimeManagement
