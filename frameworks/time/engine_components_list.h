#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "frameworks/time/engine_component.h"

namespace Tovarin::TimeManagement {

// A list of components compared by engine instance id, never by address. Removal by swap-back costs no
// shifting; Remove keeps the order when that matters.
//
// Items that are engine objects are also watched for destruction: the indexer and GetByID answer null for
// an item whose object is gone, so a holder never reaches through a freed pointer.
template <class T>
class EngineComponentsList {
    static_assert(std::is_base_of_v<IEngineComponent, T>, "items must be engine components");

  public:
    EngineComponentsList() = default;
    explicit EngineComponentsList(const std::vector<T*>& items) { AddRange(items); }

    int Count() const { return count; }

    // The item at an index, or null once its engine object has been destroyed.
    T* operator[](int index) const {
        CheckIndex(index, "the indexer");
        const auto& life = lives[static_cast<size_t>(index)];
        if (life && !life->object) return nullptr;
        return instances[static_cast<size_t>(index)];
    }

    // Replaces the item and its id at an index.
    void Set(int index, T* item) {
        CheckIndex(index, "Set");
        CheckItem(item);
        auto i = static_cast<size_t>(index);
        instances[i] = item;
        ids[i] = item->GetInstanceID();
        lives[i] = LifeOf(item);
    }

    // The first item with that id, or null.
    T* GetByID(int id) const {
        for (int i = 0; i < count; ++i)
            if (ids[static_cast<size_t>(i)] == id) return (*this)[i];
        return nullptr;
    }

    void Clear() {
        instances.clear();
        ids.clear();
        lives.clear();
        count = 0;
    }

    // Appends without a duplicate test.
    void Add(T* item) {
        CheckItem(item);
        instances.push_back(item);
        ids.push_back(item->GetInstanceID());
        lives.push_back(LifeOf(item));
        ++count;
    }

    void AddRange(const std::vector<T*>& items) {
        for (T* item : items) Add(item);
    }

    // Appends unless an item with the same id is present; true when appended.
    bool AddUnique(T* item) {
        CheckItem(item);
        if (IndexOfId(item->GetInstanceID()) >= 0) return false;
        Add(item);
        return true;
    }

    void AddUniqueRange(const std::vector<T*>& items) {
        for (T* item : items) AddUnique(item);
    }

    bool Contains(const T* item) const { return IndexOf(item) >= 0; }

    // Index of the first item with the same id, or -1.
    int IndexOf(const T* item) const { return item ? IndexOfId(item->GetInstanceID()) : -1; }

    // Moves the last item into the slot of the first item with the same id; true when found.
    bool RemoveSwapBack(const T* item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAtWithReorder(index);
        return true;
    }

    // Swap-back removal at an index; throws std::out_of_range past the last item.
    void RemoveAtWithReorder(int index) {
        CheckIndex(index, "RemoveAtWithReorder");
        auto i = static_cast<size_t>(index);
        auto last = static_cast<size_t>(count - 1);
        if (i != last) {
            instances[i] = instances[last];
            ids[i] = ids[last];
            lives[i] = std::move(lives[last]);
        }
        instances.pop_back();
        ids.pop_back();
        lives.pop_back();
        --count;
    }

    // Removes the first item with the same id, keeping the order of the others; true when found.
    bool Remove(const T* item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        auto offset = static_cast<std::ptrdiff_t>(index);
        instances.erase(instances.begin() + offset);
        ids.erase(ids.begin() + offset);
        lives.erase(lives.begin() + offset);
        --count;
        return true;
    }

  private:
    int IndexOfId(int id) const {
        for (int i = 0; i < count; ++i)
            if (ids[static_cast<size_t>(i)] == id) return i;
        return -1;
    }

    void CheckIndex(int index, const char* operation) const {
        if (index < 0 || index >= count)
            throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) +
                                    " is out of range (count " + std::to_string(count) + ")");
    }

    static void CheckItem(const T* item) {
        if (!item) throw std::invalid_argument("a null item cannot be added to an EngineComponentsList");
    }

    static std::shared_ptr<engine::ObjectLife> LifeOf(const T* item) {
        if (auto* object = dynamic_cast<const engine::Object*>(item)) return object->life();
        return nullptr;
    }

    std::vector<T*> instances;
    std::vector<int> ids;
    std::vector<std::shared_ptr<engine::ObjectLife>> lives;  // null for items that are not engine objects
    int count = 0;
};

}  // namespace Tovarin::TimeManagement
