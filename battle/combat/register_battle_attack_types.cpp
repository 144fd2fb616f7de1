/*
 * Enters the melee and ranged attacks, the projectiles and the system that flies them into the
 * lifetime registry, along with the interfaces each can be found by.
 */
#include "battle/combat/register_battle_attack_types.h"

#include "battle/combat/arrow.h"
#include "battle/combat/ballistic.h"
#include "battle/combat/ballistic_system.h"
#include "battle/combat/bomb.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/combat/i_navigation_targeter.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/range_attack_ability.h"
#include "battle/movement/register_battle_movement_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleAttackTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    using UnitFramework::Ability;
    using UnitFramework::IPassiveAbility;

    RegisterBattleMovementTypes();
    // Declares the attack interface as an extension of the character ability interface, ahead of
    // the two attacks that name it below.
    Lifetime::RegisterInterface<IAttackAbility, UnitFramework::IAbility<Character>>();
    // Both attacks list the same interfaces, so code that searches, moves or updates units can
    // treat them alike. An interface added to either class needs adding to its list here too.
    UnitFramework::RegisterAbilityType<MeleeAttackAbility, Ability<Character>, IAttackAbility,
                                       IAgressiveAbility, INavigationTargeter, IPassiveAbility>();
    UnitFramework::RegisterAbilityType<RangeAttackAbility, Ability<Character>, IAttackAbility,
                                       IAgressiveAbility, INavigationTargeter, IPassiveAbility>();
    Lifetime::RegisterType<Ballistic, LifetimeBehaviour>();
    Lifetime::RegisterType<Arrow, LifetimeBehaviour>();
    Lifetime::RegisterType<Bomb, LifetimeBehaviour>();
    // Named as a perceiver of Ballistic, which is how the system learns of projectiles entering
    // and leaving play.
    Lifetime::RegisterType<BallisticSystem, LifetimeBehaviour, ILifetimePerceiver<Ballistic>>();
}

}  // namespace Tovarin
