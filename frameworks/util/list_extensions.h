#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/random.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

namespace list_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};

// The engine instance id of a list item: a pointer to an engine object or to an IEngineObject, an
// engine::Ref, or anything with GetInstanceID. An empty item has id 0, which no object has, so it never
// matches by id.
template <class T>
int InstanceIdOf(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (!item) return 0;
        // Going through the base that declares it avoids an ambiguous name when a type has both.
        if constexpr (std::is_base_of_v<IEngineObject, Pointee>)
            return static_cast<const IEngineObject*>(item)->GetInstanceID();
        else if constexpr (std::is_base_of_v<engine::Object, Pointee>)
            return static_cast<const engine::Object*>(item)->GetInstanceID();
        else
            return item->GetInstanceID();
    } else if constexpr (IsRef<T>::value) {
        // A Ref keeps its id after the object is gone, as an engine object answers its id when destroyed.
        return item.id();
    } else {
        return item.GetInstanceID();
    }
}

template <class T>
bool IsEmpty(const T& item) {
    if constexpr (requires { item == nullptr; }) {
        return item == nullptr;
    } else {
        static_assert(!sizeof(T), "only lists of pointers or handles can hold empty items");
        return false;
    }
}

inline void ThrowIndex(const char* operation, long long index, std::size_t count) {
    throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                            " is out of range (count " + std::to_string(count) + ")");
}

template <class T>
std::size_t CheckedIndex(const std::vector<T>& list, int index, const char* operation) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        ThrowIndex(operation, index, list.size());
    return static_cast<std::size_t>(index);
}

}  // namespace list_detail

// Operations on plain lists. "ByID" operations compare engine instance ids (see list_detail::InstanceIdOf);
// the others compare with the items' own ==. Swap-back removal moves the last entry into the freed slot,
// so it costs no shifting but does not keep the order.
class ListExtensions {
  public:
    ListExtensions() = delete;

    // Appends unless an entry has the item's id; true when appended. An empty item is never appended.
    template <class T>
    static bool AddUniqueByID(std::vector<T>& list, const std::type_identity_t<T>& item) {
        if (list_detail::InstanceIdOf(item) == 0 || ContainsByID(list, item)) return false;
        list.push_back(item);
        return true;
    }

    template <class T>
    static bool ContainsByID(const std::vector<T>& list, const std::type_identity_t<T>& item) {
        return IndexOfByID(list, item) >= 0;
    }

    // Index of the first entry with the item's id, or -1.
    template <class T>
    static int IndexOfByID(const std::vector<T>& list, const std::type_identity_t<T>& item) {
        int id = list_detail::InstanceIdOf(item);
        if (id == 0) return -1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list_detail::InstanceIdOf(list[i]) == id) return static_cast<int>(i);
        return -1;
    }

    // Removes the first entry with the item's id, keeping the order of the rest; true when found.
    template <class T>
    static bool RemoveByID(std::vector<T>& list, const std::type_identity_t<T>& item) {
        int index = IndexOfByID(list, item);
        if (index < 0) return false;
        list.erase(list.begin() + index);
        return true;
    }

    // Removes the first entry with the item's id by swap-back; true when found.
    template <class T>
    static bool RemoveByIDSwapBack(std::vector<T>& list, const std::type_identity_t<T>& item) {
        int index = IndexOfByID(list, item);
        if (index < 0) return false;
        RemoveAtSwapBack(list, index);
        return true;
    }

    // Removes every entry with the item's id, keeping the order; the number removed.
    template <class T>
    static int RemoveAllByID(std::vector<T>& list, const std::type_identity_t<T>& item) {
        int id = list_detail::InstanceIdOf(item);
        if (id == 0) return 0;
        return static_cast<int>(
            std::erase_if(list, [id](const T& entry) { return list_detail::InstanceIdOf(entry) == id; }));
    }

    // At the last index a plain removal; otherwise the last entry is written into the index and the last
    // slot removed. An index outside the list throws std::out_of_range.
    template <class T>
    static void RemoveAtSwapBack(std::vector<T>& list, int index) {
        std::size_t i = list_detail::CheckedIndex(list, index, "RemoveAtSwapBack");
        if (i + 1 < list.size()) list[i] = std::move(list.back());
        list.pop_back();
    }

    // Swap-back removal of the first equal entry; false when there is none.
    template <class T>
    static bool RemoveAndSwapBack(std::vector<T>& list, const std::type_identity_t<T>& item) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) return false;
        RemoveAtSwapBack(list, static_cast<int>(found - list.begin()));
        return true;
    }

    // Removes every equal entry; the number removed.
    template <class T>
    static int RemoveAll(std::vector<T>& list, const std::type_identity_t<T>& item) {
        return static_cast<int>(std::erase_if(list, [&item](const T& entry) { return entry == item; }));
    }

    // Removes every entry that `items` contains; the number removed.
    template <class T>
    static int RemoveAll(std::vector<T>& list, const std::vector<T>& items) {
        return static_cast<int>(std::erase_if(list, [&items](const T& entry) {
            return std::find(items.begin(), items.end(), entry) != items.end();
        }));
    }

    // Replaces the first entry equal to `item`; true when found.
    template <class T>
    static bool Replace(std::vector<T>& list, const std::type_identity_t<T>& item,
                        const std::type_identity_t<T>& replacement) {
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) return false;
        *found = replacement;
        return true;
    }

    // Exchanges the entries at two indexes.
    template <class T>
    static void Swap(std::vector<T>& list, int first, int second) {
        std::size_t a = list_detail::CheckedIndex(list, first, "Swap");
        std::size_t b = list_detail::CheckedIndex(list, second, "Swap");
        using std::swap;
        swap(list[a], list[b]);
    }

    // Some entry of `list` equals some entry of `match`.
    template <class T>
    static bool ContainsAny(const std::vector<T>& list, const std::vector<T>& match) {
        for (const T& entry : list)
            if (std::find(match.begin(), match.end(), entry) != match.end()) return true;
        return false;
    }

    // Removes every empty entry (null pointers, handles of destroyed objects), keeping the order; the
    // number removed.
    template <class T>
    static int CheckEmptyItems(std::vector<T>& list) {
        return static_cast<int>(
            std::erase_if(list, [](const T& entry) { return list_detail::IsEmpty(entry); }));
    }

    // A new list in random order: entries are drawn one by one from a copy of the source, each removed
    // from the copy by swap-back. The source is not changed.
    template <class T>
    static std::vector<T> GetShuffledList(const std::vector<T>& source,
                                          engine::Random& random = engine::Random::Gameplay()) {
        std::vector<T> pool = source;
        std::vector<T> result;
        result.reserve(pool.size());
        while (!pool.empty()) {
            int index = random.Range(0, static_cast<int>(pool.size()));
            result.push_back(pool[static_cast<std::size_t>(index)]);
            RemoveAtSwapBack(pool, index);
        }
        return result;
    }

    // A uniformly drawn entry; a default-constructed value (null) for an empty list.
    template <class T>
    static T RandomItem(const std::vector<T>& list, engine::Random& random = engine::Random::Gameplay()) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    }

    // A uniformly drawn index, or -1 for an empty list.
    template <class T>
    static int RandomIndex(const std::vector<T>& list, engine::Random& random = engine::Random::Gameplay()) {
        if (list.empty()) return -1;
        return random.Range(0, static_cast<int>(list.size()));
    }

    // The first or last entry; an empty list throws std::out_of_range.
    template <class T>
    static T& FirstItem(std::vector<T>& list) {
        return list[list_detail::CheckedIndex(list, 0, "FirstItem")];
    }
    template <class T>
    static const T& FirstItem(const std::vector<T>& list) {
        return list[list_detail::CheckedIndex(list, 0, "FirstItem")];
    }
    template <class T>
    static T& LastItem(std::vector<T>& list) {
        return list[list_detail::CheckedIndex(list, static_cast<int>(list.size()) - 1, "LastItem")];
    }
    template <class T>
    static const T& LastItem(const std::vector<T>& list) {
        return list[list_detail::CheckedIndex(list, static_cast<int>(list.size()) - 1, "LastItem")];
    }
};

}  // namespace Tovarin
