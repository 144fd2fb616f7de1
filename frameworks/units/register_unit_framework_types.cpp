/*
 * Tells the lifetime registry how the ability interfaces descend from one another and which
 * interface each ability system perceives.
 */
#include "frameworks/units/register_unit_framework_types.h"

#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/i_act_ability.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin::UnitFramework {

void RegisterUnitFrameworkTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    // The registry's own types come first, because ILifetime and LifetimeBehaviour serve as
    // parents below; likewise each interface is registered before those derived from it.
    LifetimeManagement::RegisterLifetimeTypes();
    Lifetime::RegisterInterface<IAbilityBase, ILifetime>();
    Lifetime::RegisterInterface<IPassiveAbility, IAbilityBase>();
    Lifetime::RegisterInterface<IActiveAbility, IAbilityBase>();
    Lifetime::RegisterInterface<IActAbility, IAbilityBase>();
    Lifetime::RegisterInterface<IAsyncActAbility, IActAbility>();
    Lifetime::RegisterType<PassiveSystem, LifetimeBehaviour, ILifetimePerceiver<IPassiveAbility>>();
    Lifetime::RegisterType<ActiveAbilitySystem, LifetimeBehaviour, ILifetimePerceiver<IActiveAbility>>();
}

}  // namespace Tovarin::UnitFramework
