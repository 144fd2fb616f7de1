#pragma once

#include "engine/core/object.h"
#include "frameworks/units/i_ability_base.h"
#include "frameworks/units/i_active_ability.h"

namespace Tovarin::UnitFramework {

// Activator calls made on the ability itself; the free functions below are the short form, found by
// argument-dependent lookup: `AddActivator(moveAbility, this)`.
class ActiveComponentExtensions {
  public:
    ActiveComponentExtensions() = delete;

    static void AddActivator(IActiveAbility* ability, engine::Object* activator);
    static bool RemoveActivator(IActiveAbility* ability, engine::Object* activator);
    // True when nothing holds the ability off but (at most) an activator component: it is active, or
    // would be once activated.
    static bool IsAvailable(const IAbilityBase* ability);
};

inline void AddActivator(IActiveAbility* ability, engine::Object* activator) {
    ActiveComponentExtensions::AddActivator(ability, activator);
}
inline bool RemoveActivator(IActiveAbility* ability, engine::Object* activator) {
    return ActiveComponentExtensions::RemoveActivator(ability, activator);
}
inline bool IsAvailable(const IAbilityBase* ability) {
    return ActiveComponentExtensions::IsAvailable(ability);
}

}  // namespace Tovarin::UnitFramework
