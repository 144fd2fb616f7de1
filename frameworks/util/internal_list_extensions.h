#pragma once

#include "frameworks/util/list_extensions.h"

namespace Tovarin::LifetimeManagement {

// The list operations the unit framework uses: the same templates as ListExtensions, without FirstItem
// and RandomIndex.
class InternalListExtensions : private ListExtensions {
  public:
    InternalListExtensions() = delete;

    using ListExtensions::AddUniqueByID;
    using ListExtensions::CheckEmptyItems;
    using ListExtensions::ContainsAny;
    using ListExtensions::ContainsByID;
    using ListExtensions::GetShuffledList;
    using ListExtensions::IndexOfByID;
    using ListExtensions::LastItem;
    using ListExtensions::RandomItem;
    using ListExtensions::RemoveAll;
    using ListExtensions::RemoveAllByID;
    using ListExtensions::RemoveAndSwapBack;
    using ListExtensions::RemoveAtSwapBack;
    using ListExtensions::RemoveByID;
    using ListExtensions::RemoveByIDSwapBack;
    using ListExtensions::Replace;
    using ListExtensions::Swap;
};

}  // namespace Tovarin::LifetimeManagement
