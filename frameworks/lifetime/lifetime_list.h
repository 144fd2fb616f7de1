#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin::LifetimeManagement {

class LifetimeListBase;
class DelegateTreeBase;
class LifetimeTypes;

// A loop over a live list that stays valid while items are added and removed during the loop: every
// item live when the loop starts is visited once unless it goes first, and every item that arrives
// during the loop is visited once. Registered with its list until disposed (or destroyed).
class LifetimeListEnumeratorBase {
  public:
    LifetimeListEnumeratorBase(const LifetimeListEnumeratorBase&) = delete;
    LifetimeListEnumeratorBase& operator=(const LifetimeListEnumeratorBase&) = delete;

    bool MoveNext();
    void Reset();
    void Dispose();
    ILifetime* CurrentItem() const { return current; }

  protected:
    explicit LifetimeListEnumeratorBase(LifetimeListBase* list);
    LifetimeListEnumeratorBase(LifetimeListEnumeratorBase&& other) noexcept;
    ~LifetimeListEnumeratorBase();

  private:
    friend class LifetimeListBase;
    void OnAdded(ILifetime* item, int position);
    void OnRemoved(ILifetime* item, int position, int lastPosition, ILifetime* moved);

    LifetimeListBase* list;
    int currentIndex = -1;
    ILifetime* current = nullptr;
    // Items that are still to be visited but sit at or before `currentIndex`.
    std::vector<ILifetime*> additiveItems;
};

template <class T>
class LifetimeListEnumerator final : public LifetimeListEnumeratorBase {
  public:
    explicit LifetimeListEnumerator(LifetimeListBase* list) : LifetimeListEnumeratorBase(list) {}
    LifetimeListEnumerator(LifetimeListEnumerator&&) noexcept = default;
    T* Current() const { return LifetimeCast<T>(CurrentItem()); }
};

// The live instances of one lifecycle type: its own items (instances whose exact type is the list's
// type, in arrival order, swap-back removal), followed by the own items of every sublist (the lists of
// every derived type and implementer, flat: each holds only its own type's instances).
class LifetimeListBase {
  public:
    explicit LifetimeListBase(std::type_index type) : type_(type) {}
    virtual ~LifetimeListBase() = default;
    LifetimeListBase(const LifetimeListBase&) = delete;
    LifetimeListBase& operator=(const LifetimeListBase&) = delete;

    std::type_index type() const { return type_; }
    int Count() const;
    bool TryGetAtIndex(int index, ILifetime*& item) const;
    const std::vector<ILifetime*>& OwnItems() const { return cache; }
    const std::vector<LifetimeListBase*>& Sublists() const { return sublists; }

    // The list, the item and its index in that list's own items; raised after the change.
    engine::Event<LifetimeListBase*, ILifetime*, int> ItemAdded;
    engine::Event<LifetimeListBase*, ILifetime*, int> ItemRemoved;

  private:
    friend class DelegateTreeBase;
    friend class LifetimeTypes;
    friend class LifetimeListEnumeratorBase;

    void Add(ILifetime* item);
    void Remove(ILifetime* item);
    void AddSublist(LifetimeListBase* sublist);
    // Subscribes to the changes of every sublist.
    void Initialize();
    int OffsetOf(const LifetimeListBase* sublist) const;
    void OnSublistItemAdded(LifetimeListBase* sublist, ILifetime* item, int index);
    void OnSublistItemRemoved(LifetimeListBase* sublist, ILifetime* item, int index);
    void NotifyRemoved(ILifetime* item, int offset, int index, const LifetimeListBase& owner);
    void RegisterEnumerator(LifetimeListEnumeratorBase* enumerator);
    void UnregisterEnumerator(LifetimeListEnumeratorBase* enumerator);
    void ReplaceEnumerator(LifetimeListEnumeratorBase* from, LifetimeListEnumeratorBase* to);

    std::type_index type_;
    std::vector<ILifetime*> cache;
    std::vector<LifetimeListBase*> sublists;
    std::vector<LifetimeListEnumeratorBase*> enumerators;
};

template <class T>
class LifetimeList final : public LifetimeListBase {
  public:
    LifetimeList() : LifetimeListBase(typeid(T)) {}

    // By whole-list position; outside the list it throws std::out_of_range.
    T* operator[](int index) const {
        ILifetime* item = nullptr;
        if (!LifetimeListBase::TryGetAtIndex(index, item))
            throw std::out_of_range("index " + std::to_string(index) + " is outside a live list of " +
                                    std::to_string(Count()));
        return LifetimeCast<T>(item);
    }
    bool TryGetAtIndex(int index, T*& item) const {
        ILifetime* found = nullptr;
        bool ok = LifetimeListBase::TryGetAtIndex(index, found);
        item = ok ? LifetimeCast<T>(found) : nullptr;
        return ok;
    }
    // A new plain list: own items in order, then each sublist's.
    std::vector<T*> ToList() const {
        std::vector<T*> out;
        out.reserve(static_cast<size_t>(Count()));
        for (ILifetime* item : OwnItems()) out.push_back(LifetimeCast<T>(item));
        for (const LifetimeListBase* sublist : Sublists())
            for (ILifetime* item : sublist->OwnItems()) out.push_back(LifetimeCast<T>(item));
        return out;
    }
    LifetimeListEnumerator<T> GetEnumerator() { return LifetimeListEnumerator<T>(this); }

    struct Sentinel {};
    class Iterator {
      public:
        explicit Iterator(LifetimeList* list) : enumerator_(list) { valid_ = enumerator_.MoveNext(); }
        T* operator*() const { return enumerator_.Current(); }
        Iterator& operator++() {
            valid_ = enumerator_.MoveNext();
            return *this;
        }
        bool operator==(Sentinel) const { return !valid_; }
        bool operator!=(Sentinel) const { return valid_; }

      private:
        LifetimeListEnumerator<T> enumerator_;
        bool valid_ = false;
    };
    // Range-for walks with a registered enumerator, so the loop body may announce objects.
    Iterator begin() { return Iterator(this); }
    Sentinel end() { return {}; }
};

}  // namespace Tovarin::LifetimeManagement
