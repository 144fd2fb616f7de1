/*
 * Describes the team unit's abilities and the two interfaces they look for to the lifetime
 * registry, after the army types have been registered.
 */
#include "battle/team/register_battle_team_types.h"

#include "battle/army/register_battle_army_types.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/team/hero_use_ability.h"
#include "battle/team/i_hero_ultimate.h"
#include "battle/team/i_vip_subscription.h"
#include "battle/team/speed_up_ability.h"
#include "battle/team/team_ability.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleTeamTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::ILifetimeObserver;
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using UnitFramework::Ability;
    using UnitFramework::RegisterAbilityType;

    RegisterBattleArmyTypes();
    // Neither interface gets an implementation registered here; they are declared because
    // abilities below perceive objects through them.
    Lifetime::RegisterInterface<IVipSubscription, ILifetime>();
    Lifetime::RegisterInterface<IHeroUltimate, UnitFramework::IAbility<Character>>();
    RegisterAbilityType<TeamAbility, Ability<TeamCharacter>, UnitFramework::IPassiveAbility>();
    // The listed interfaces are those through which FlagAbility hears of its warriors and of the
    // VIP subscription.
    RegisterAbilityType<FlagAbility, TeamAbility, ILifetimeObserver<Character>,
                        ILifetimePerceiver<IVipSubscription>>();
    RegisterAbilityType<HeroUseAbility, TeamAbility, ILifetimePerceiver<IHeroUltimate>>();
    RegisterAbilityType<AutoAbility>();
    // Unlike the flag and hero controls this one extends Ability directly, and it perceives two
    // kinds of object.
    RegisterAbilityType<SpeedUpAbility, Ability<TeamCharacter>, UnitFramework::IActiveAbility,
                        ILifetimePerceiver<IVipSubscription>, ILifetimePerceiver<WarManager>>();
}

}  // namespace Tovarin
