/*
 * Forwards observer registration to the registry, with the instance as first argument.
 */
#pragma once

#include <type_traits>

#include "frameworks/lifetime/lifetime.h"

namespace Tovarin::LifetimeManagement {

// Observer registration called on the instance itself, over the instance's static type.
struct LifetimeExtensions {
    // type_identity_t keeps the observer out of deduction: T comes from the instance alone, and a
    // class observing several types still converts to the matching interface.
    template <class T>
    static void AddObserver(T* instance, std::type_identity_t<ILifetimeObserver<T>>* observer,
                            bool forceCachedEvents) {
        Lifetime::AddObserver<T>(instance, observer, forceCachedEvents);
    }
    template <class T>
    static void RemoveObserver(T* instance, std::type_identity_t<ILifetimeObserver<T>>* observer,
                               bool forceCachedEvents) {
        Lifetime::RemoveObserver<T>(instance, observer, forceCachedEvents);
    }
};

}  // namespace Tovarin::LifetimeManagement
