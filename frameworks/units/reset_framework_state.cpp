/*
 * Clears the frameworks' global state through each subsystem's own static ResetState; a subsystem
 * left out of the list would carry its state into the next world.
 */
#include "frameworks/units/reset_framework_state.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin::UnitFramework {

void ResetFrameworkState() {
    LifetimeManagement::Lifetime::ResetState();
    TimeManagement::TimeManager::ResetState();
    LifetimeManagement::LifetimePool::ResetState();
    PassiveSystem::ResetState();
    ActiveAbilitySystem::ResetState();
}

}  // namespace Tovarin::UnitFramework
