/*
 * Enters the hero abilities into the lifetime registry, each with the bases it stands on. The
 * effects and flow registrations run first, then the generics for Character, then the shared hero
 * base, and last the concrete abilities that name it.
 */
#include "battle/heroes/register_battle_heroes_types.h"

#include "battle/effects/register_battle_effects_types.h"
#include "battle/flow/register_battle_flow_types.h"
#include "battle/heroes/area_ultimates.h"
#include "battle/heroes/auto_launch_hero_ability.h"
#include "battle/heroes/chain_ultimates.h"
#include "battle/heroes/hero_ability.h"
#include "battle/heroes/summon_ultimates.h"
#include "battle/team/i_hero_ultimate.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleHeroesTypes() {
    using namespace UnitFramework;
    RegisterBattleEffectsTypes();
    RegisterBattleFlowTypes();
    RegisterUnitGenerics<Character>();
    LifetimeManagement::Lifetime::RegisterInterface<IHeroUltimate, IAbility<Character>>();
    // Lists both the ability base and the ultimate interface, so the ten abilities below name only
    // HeroAbility.
    LifetimeManagement::Lifetime::RegisterType<HeroAbility, Ability<Character>, IHeroUltimate>();
    RegisterAbilityType<WizardAbility, HeroAbility>();
    RegisterAbilityType<GolemAbility, HeroAbility>();
    RegisterAbilityType<MarsAbility, HeroAbility>();
    RegisterAbilityType<CentaurAbility, HeroAbility>();
    RegisterAbilityType<MedusaAbility, HeroAbility>();
    RegisterAbilityType<GenieAbility, HeroAbility>();
    RegisterAbilityType<ZeusAbility, HeroAbility>();
    RegisterAbilityType<BarbarianAbility, HeroAbility>();
    RegisterAbilityType<KnightAbility, HeroAbility>();
    RegisterAbilityType<NecromancerAbility, HeroAbility>();
    // No ability of a Character: it stands on LifetimeBehaviour and so goes through the plain
    // RegisterType.
    LifetimeManagement::Lifetime::RegisterType<BarbarianAxeAbility, LifetimeManagement::LifetimeBehaviour>();
    // Stands on Ability<Character> directly, so it is not entered as an IHeroUltimate.
    RegisterAbilityType<AutoLaunchHeroAbility, Ability<Character>, IPassiveAbility>();
}

}  // namespace Tovarin
