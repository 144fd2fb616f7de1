/*
 * Forwards activator calls to the current game's system and judges availability from an ability's
 * deactivator list alone.
 */
#include "frameworks/units/active_component_extensions.h"

#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/active_component.h"

namespace Tovarin::UnitFramework {

void ActiveComponentExtensions::AddActivator(IActiveAbility* ability, engine::Object* activator) {
    ActiveAbilitySystem::AddActivator(ability, activator);
}

bool ActiveComponentExtensions::RemoveActivator(IActiveAbility* ability, engine::Object* activator) {
    return ActiveAbilitySystem::RemoveActivator(ability, activator);
}

bool ActiveComponentExtensions::IsAvailable(const IAbilityBase* ability) {
    if (!ability) return false;
    DeactivatorList deactivators;
    ability->GetDeactivators(deactivators);
    // Exactly one deactivator is tolerated, and only if it is an ActiveComponent. A component plus
    // a stun gives two entries and fails, as does a stun alone.
    return deactivators.empty() || (deactivators.size() == 1 &&
                                    dynamic_cast<ActiveComponent*>(deactivators.front().get()) != nullptr);
}

}  // namespace Tovarin::UnitFramework
