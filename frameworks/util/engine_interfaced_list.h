#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// A list of IEngineObject items with a parallel id list and an id-to-index map, so IndexOf and removal
// by item cost no scan. Slots can be emptied in place (SetNull): an empty slot holds no item and id 0 and
// is not in the map, which lets registries keep slot numbers stable.
//
// Items that are engine objects are also watched for destruction: the indexer answers null for an item
// whose object is gone, so a holder never reaches through a freed pointer.
template <class T>
class EngineInterfacedList {
    static_assert(std::is_base_of_v<IEngineObject, T>, "items must implement IEngineObject");

  public:
    int Count() const { return count; }

    // The item at an index: null for an empty slot or once its object has been destroyed.
    T* operator[](int index) const {
        std::size_t i = CheckIndex(index, "the indexer");
        const auto& life = lives[i];
        if (life && !life->object) return nullptr;
        return instances[i];
    }

    // Where the item at an index is, or null past the end: for memory hints only, never to be
    // dereferenced (the item may be gone).
    const void* AddressAt(int index) const {
        return index >= 0 && index < count
                   ? static_cast<const void*>(instances[static_cast<std::size_t>(index)])
                   : nullptr;
    }

    const std::vector<int>& Ids() const { return ids; }

    // Appends the item. An id already in the list is refused (logged) and nothing changes; true when
    // appended.
    bool Add(T* item) {
        CheckItem(item);
        int id = IdOf(item);
        if (IsMapped(id)) {
            LogDuplicate(id);
            return false;
        }
        instances.push_back(item);
        ids.push_back(id);
        lives.push_back(LifeOf(item));
        hashIndexSet.emplace(id, count);
        ++count;
        return true;
    }

    // Appends unless the id is present; true when appended.
    bool AddUnique(T* item) {
        CheckItem(item);
        if (IsMapped(IdOf(item))) return false;
        return Add(item);
    }

    // The index of the item's id, or -1.
    int IndexOf(const T* item) const { return item ? IndexOfId(IdOf(item)) : -1; }
    int IndexOfId(int id) const {
        auto found = hashIndexSet.find(id);
        return found == hashIndexSet.end() ? -1 : found->second;
    }

    // Empties a slot in place; the count is unchanged.
    void SetNull(int index) {
        std::size_t i = CheckIndex(index, "SetNull");
        if (ids[i] != 0) hashIndexSet.erase(ids[i]);
        instances[i] = nullptr;
        ids[i] = 0;
        lives[i] = nullptr;
    }

    // Puts an item into an existing slot, replacing what was there. An id that is already in another slot
    // is refused (logged) and nothing changes; null empties the slot. True when the slot was written.
    bool SetInstance(int index, T* item) {
        std::size_t i = CheckIndex(index, "SetInstance");
        if (!item) {
            SetNull(index);
            return true;
        }
        int id = IdOf(item);
        if (IsMapped(id) && hashIndexSet.at(id) != index) {
            LogDuplicate(id);
            return false;
        }
        if (ids[i] != 0) hashIndexSet.erase(ids[i]);
        instances[i] = item;
        ids[i] = id;
        lives[i] = LifeOf(item);
        hashIndexSet[id] = index;
        return true;
    }

    int RemoveSwapBack(const T* item) { return item ? RemoveWithIDSwapBack(IdOf(item)) : -1; }

    // Swap-back removal of the slot holding the id; the index it had, or -1 when the id is not in the list.
    int RemoveWithIDSwapBack(int id) {
        int index = IndexOfId(id);
        if (index < 0) return -1;
        RemoveAtSwapBack(index);
        return index;
    }

    // The last slot moves into the index (its id remapped). An index outside the list throws
    // std::out_of_range.
    void RemoveAtSwapBack(int index) {
        std::size_t i = CheckIndex(index, "RemoveAtSwapBack");
        if (ids[i] != 0) hashIndexSet.erase(ids[i]);
        std::size_t last = ids.size() - 1;
        if (i != last) {
            instances[i] = instances[last];
            ids[i] = ids[last];
            lives[i] = std::move(lives[last]);
            if (ids[i] != 0) hashIndexSet[ids[i]] = index;
        }
        instances.pop_back();
        ids.pop_back();
        lives.pop_back();
        --count;
    }

    void Clear() {
        instances.clear();
        ids.clear();
        lives.clear();
        hashIndexSet.clear();
        count = 0;
    }

  private:
    static int IdOf(const T* item) { return static_cast<const IEngineObject*>(item)->GetInstanceID(); }

    bool IsMapped(int id) const { return hashIndexSet.find(id) != hashIndexSet.end(); }

    static void LogDuplicate(int id) {
        engine::Log::Exception("EngineInterfacedList: an item with the id " + std::to_string(id) +
                               " is already in the list");
    }

    static void CheckItem(const T* item) {
        if (!item) throw std::invalid_argument("a null item cannot be added to an EngineInterfacedList");
    }

    std::size_t CheckIndex(int index, const char* operation) const {
        if (index < 0 || index >= count)
            throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                                    " is out of range (count " + std::to_string(count) + ")");
        return static_cast<std::size_t>(index);
    }

    static std::shared_ptr<engine::ObjectLife> LifeOf(const T* item) {
        if (auto* object = dynamic_cast<const engine::Object*>(item)) return object->life();
        return nullptr;
    }

    int count = 0;
    std::unordered_map<int, int> hashIndexSet;
    std::vector<int> ids;
    std::vector<T*> instances;
    std::vector<std::shared_ptr<engine::ObjectLife>> lives;  // null for items that are not engine objects
};

}  // namespace Tovarin
