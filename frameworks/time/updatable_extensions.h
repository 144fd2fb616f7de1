#pragma once

#include "frameworks/time/updatable.h"

namespace Tovarin::TimeManagement {

// Registration called on the participant itself, usually from its enable and disable steps:
// `EnableUpdates(this)` in OnEnable, `DisableUpdates(this)` in OnDisable. The free functions below are
// the short form; they are found by argument-dependent lookup from any namespace.
struct UpdatableExtensions {
    static void EnableUpdates(IUpdatable* participant);
    static void DisableUpdates(IUpdatable* participant);
    static void EnableLateUpdates(ILateUpdatable* participant);
    static void DisableLateUpdates(ILateUpdatable* participant);
    static void EnableFixedUpdates(IFixedUpdatable* participant);
    static void DisableFixedUpdates(IFixedUpdatable* participant);
    // Calls the participant's OnUpdate directly, outside any walk.
    static void OnUpdate(IUpdatable* participant) { participant->OnUpdate(); }
};

inline void EnableUpdates(IUpdatable* p) {
    UpdatableExtensions::EnableUpdates(p);
}
inline void DisableUpdates(IUpdatable* p) {
    UpdatableExtensions::DisableUpdates(p);
}
inline void EnableLateUpdates(ILateUpdatable* p) {
    UpdatableExtensions::EnableLateUpdates(p);
}
inline void DisableLateUpdates(ILateUpdatable* p) {
    UpdatableExtensions::DisableLateUpdates(p);
}
inline void EnableFixedUpdates(IFixedUpdatable* p) {
    UpdatableExtensions::EnableFixedUpdates(p);
}
inline void DisableFixedUpdates(IFixedUpdatable* p) {
    UpdatableExtensions::DisableFixedUpdates(p);
}

}  // namespace Tovarin::TimeManagement
