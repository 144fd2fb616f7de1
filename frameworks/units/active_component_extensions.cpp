#include "frameworks/units/active_component_extensions.h"

#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/active_component.h"

namespace Tovarin::UnitFramework {

DeactivatorList ActiveComponentExtensions::tempDeactivatorsList;

void ActiveComponentExtensions::AddActivator(IActiveAbility* ability, engine::Object* activator) {
    ActiveAbilitySystem::AddActivator(ability, activator);
}

bool ActiveComponentExtensions::RemoveActivator(IActiveAbility* ability, engine::Object* activator) {
    return ActiveAbilitySystem::RemoveActivator(ability, activator);
}

bool ActiveComponentExtensions::IsAvailable(const IAbilityBase* ability) {
    if (!ability) return false;
    tempDeactivatorsList.clear();
    ability->GetDeactivators(tempDeactivatorsList);
    bool available = tempDeactivatorsList.empty() ||
                     (tempDeactivatorsList.size() == 1 &&
                      dynamic_cast<ActiveComponent*>(tempDeactivatorsList.front().get()) != nullptr);
    tempDeactivatorsList.clear();
    return available;
}

}  // namespace Tovarin::UnitFramework
