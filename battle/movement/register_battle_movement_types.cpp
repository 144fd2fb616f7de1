/*
 * Fills the lifetime registry with the navigation system, the move ability and the
 * navigating-ability interface, starting with the combat registration.
 */
#include "battle/movement/register_battle_movement_types.h"

#include "battle/combat/i_navigation_targeter.h"
#include "battle/combat/register_battle_combat_types.h"
#include "battle/movement/move_ability.h"
#include "battle/movement/navigation_system.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleMovementTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleCombatTypes();
    // The attacks may register the interface too; an identical registration is ignored.
    Lifetime::RegisterInterface<INavigationTargeter, UnitFramework::IAbility<Character>>();
    UnitFramework::RegisterAbilityType<MoveAbility, UnitFramework::Ability<Character>,
                                       UnitFramework::IActiveAbility>();
    // The perceiver interface is listed beside the base class because it is the one whose
    // OnInitialized and OnDisposed give the system its targeters.
    Lifetime::RegisterType<NavigationSystem, LifetimeBehaviour, ILifetimePerceiver<INavigationTargeter>>();
}

}  // namespace Tovarin
