/*
 * Forwards registration and removal to the static TimeManager functions, one pair for each of the
 * three walks, so a participant in several walks has to join and leave each of them separately.
 */
#include "frameworks/time/updatable_extensions.h"

#include "frameworks/time/time_manager.h"

namespace Tovarin::TimeManagement {

void UpdatableExtensions::EnableUpdates(IUpdatable* p) {
    TimeManager::AddUpdatable(p);
}
void UpdatableExtensions::DisableUpdates(IUpdatable* p) {
    TimeManager::RemoveUpdatable(p);
}
void UpdatableExtensions::EnableLateUpdates(ILateUpdatable* p) {
    TimeManager::AddLateUpdatable(p);
}
void UpdatableExtensions::DisableLateUpdates(ILateUpdatable* p) {
    TimeManager::RemoveLateUpdatable(p);
}
void UpdatableExtensions::EnableFixedUpdates(IFixedUpdatable* p) {
    TimeManager::AddFixedUpdatable(p);
}
void UpdatableExtensions::DisableFixedUpdates(IFixedUpdatable* p) {
    TimeManager::RemoveFixedUpdatable(p);
}

}  // namespace Tovarin::TimeManagement
