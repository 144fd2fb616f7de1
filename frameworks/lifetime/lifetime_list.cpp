#include "frameworks/lifetime/lifetime_list.h"

#include <algorithm>

#include "frameworks/lifetime/helper.h"

namespace Tovarin::LifetimeManagement {

// ---- enumerator ----
//
// Positions are whole-list positions. The enumerator keeps one invariant: every slot at or before
// `currentIndex` holds an item that was visited or waits in `additiveItems`; every slot after it holds
// an item still to be visited. Each change is mapped onto that picture:
// - an arrival at or before the cursor shifts the cursor's slot up and waits in `additiveItems`;
// - a removal at p takes the last own item of the same list (slot l >= p) into p, then slot l goes.
//   When p is after the cursor nothing visited moves. When l is at or before it, one slot at or before
//   the cursor goes, so the cursor steps back. When p is the cursor and l after it, the unvisited item
//   lands on the cursor, so the cursor steps back to visit it next. When p is before the cursor and l
//   after it, the unvisited item lands behind the cursor: it waits in `additiveItems` instead.
// A removed item that was waiting is dropped from `additiveItems`, and its slot is still accounted for.

LifetimeListEnumeratorBase::LifetimeListEnumeratorBase(LifetimeListBase* list) : list(list) {
    if (list) list->RegisterEnumerator(this);
}

LifetimeListEnumeratorBase::LifetimeListEnumeratorBase(LifetimeListEnumeratorBase&& other) noexcept
    : list(other.list),
      currentIndex(other.currentIndex),
      current(other.current),
      additiveItems(std::move(other.additiveItems)) {
    if (list) list->ReplaceEnumerator(&other, this);
    other.list = nullptr;
}

LifetimeListEnumeratorBase::~LifetimeListEnumeratorBase() {
    Dispose();
}

bool LifetimeListEnumeratorBase::MoveNext() {
    if (!additiveItems.empty()) {
        current = additiveItems.front();
        additiveItems.erase(additiveItems.begin());
        return true;
    }
    ++currentIndex;
    ILifetime* item = nullptr;
    if (list && list->TryGetAtIndex(currentIndex, item)) {
        current = item;
        return true;
    }
    current = nullptr;
    return false;
}

void LifetimeListEnumeratorBase::Reset() {
    currentIndex = -1;
    current = nullptr;
    additiveItems.clear();
}

void LifetimeListEnumeratorBase::Dispose() {
    if (!list) return;
    list->UnregisterEnumerator(this);
    list = nullptr;
}

void LifetimeListEnumeratorBase::OnAdded(ILifetime* item, int position) {
    if (position > currentIndex) return;
    additiveItems.push_back(item);
    ++currentIndex;
}

void LifetimeListEnumeratorBase::OnRemoved(ILifetime* item, int position, int lastPosition,
                                           ILifetime* moved) {
    auto waiting = std::find(additiveItems.begin(), additiveItems.end(), item);
    if (waiting != additiveItems.end()) additiveItems.erase(waiting);
    if (position > currentIndex) return;
    if (lastPosition <= currentIndex || position == currentIndex) {
        --currentIndex;
        return;
    }
    additiveItems.push_back(moved);
}

// ---- list ----

int LifetimeListBase::Count() const {
    size_t count = cache.size();
    for (const LifetimeListBase* sublist : sublists) count += sublist->cache.size();
    return static_cast<int>(count);
}

bool LifetimeListBase::TryGetAtIndex(int index, ILifetime*& item) const {
    item = nullptr;
    if (index < 0) return false;
    size_t i = static_cast<size_t>(index);
    if (i < cache.size()) {
        item = cache[i];
        return true;
    }
    i -= cache.size();
    for (const LifetimeListBase* sublist : sublists) {
        if (i < sublist->cache.size()) {
            item = sublist->cache[i];
            return true;
        }
        i -= sublist->cache.size();
    }
    return false;
}

void LifetimeListBase::Add(ILifetime* item) {
    int index = static_cast<int>(cache.size());
    cache.push_back(item);
    for (size_t i = 0; i < enumerators.size(); ++i) enumerators[i]->OnAdded(item, index);
    ItemAdded.Invoke(this, item, index);
}

void LifetimeListBase::Remove(ILifetime* item) {
    auto found = std::find(cache.begin(), cache.end(), item);
    if (found == cache.end()) return;
    int index = static_cast<int>(found - cache.begin());
    Helper::RemoveAtSwapBack(cache, static_cast<size_t>(index));
    NotifyRemoved(item, 0, index, *this);
    ItemRemoved.Invoke(this, item, index);
}

void LifetimeListBase::NotifyRemoved(ILifetime* item, int offset, int index, const LifetimeListBase& owner) {
    // `owner` has already dropped the item: its former last item (if another) now sits at `index`.
    int remaining = static_cast<int>(owner.cache.size());
    ILifetime* moved = index < remaining ? owner.cache[static_cast<size_t>(index)] : nullptr;
    for (size_t i = 0; i < enumerators.size(); ++i)
        enumerators[i]->OnRemoved(item, offset + index, offset + remaining, moved);
}

void LifetimeListBase::AddSublist(LifetimeListBase* sublist) {
    if (sublist != this) Helper::AddUnique(sublists, sublist);
}

void LifetimeListBase::Initialize() {
    for (LifetimeListBase* sublist : sublists) {
        sublist->ItemAdded.Add([this](LifetimeListBase* from, ILifetime* item, int index) {
            OnSublistItemAdded(from, item, index);
        });
        sublist->ItemRemoved.Add([this](LifetimeListBase* from, ILifetime* item, int index) {
            OnSublistItemRemoved(from, item, index);
        });
    }
}

int LifetimeListBase::OffsetOf(const LifetimeListBase* sublist) const {
    size_t offset = cache.size();
    for (const LifetimeListBase* other : sublists) {
        if (other == sublist) return static_cast<int>(offset);
        offset += other->cache.size();
    }
    return -1;
}

void LifetimeListBase::OnSublistItemAdded(LifetimeListBase* sublist, ILifetime* item, int index) {
    int offset = OffsetOf(sublist);
    if (offset < 0) return;
    for (size_t i = 0; i < enumerators.size(); ++i) enumerators[i]->OnAdded(item, offset + index);
}

void LifetimeListBase::OnSublistItemRemoved(LifetimeListBase* sublist, ILifetime* item, int index) {
    int offset = OffsetOf(sublist);
    if (offset < 0) return;
    NotifyRemoved(item, offset, index, *sublist);
}

void LifetimeListBase::RegisterEnumerator(LifetimeListEnumeratorBase* enumerator) {
    enumerators.push_back(enumerator);
}

void LifetimeListBase::UnregisterEnumerator(LifetimeListEnumeratorBase* enumerator) {
    Helper::RemoveSwapBack(enumerators, enumerator);
}

void LifetimeListBase::ReplaceEnumerator(LifetimeListEnumeratorBase* from, LifetimeListEnumeratorBase* to) {
    std::replace(enumerators.begin(), enumerators.end(), from, to);
}

}  // namespace Tovarin::LifetimeManagement
