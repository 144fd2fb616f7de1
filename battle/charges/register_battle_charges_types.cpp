/*
 * Makes the charge abilities, the assassin's ability and its system known to the lifetime
 * framework in a single call. The attack, effect and flow types and the unit generics for
 * Character are registered before the abilities themselves.
 */
#include "battle/charges/register_battle_charges_types.h"

#include "battle/charges/assassin_ability.h"
#include "battle/charges/charge_abilities.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/effects/register_battle_effects_types.h"
#include "battle/flow/register_battle_flow_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleChargesTypes() {
    using namespace UnitFramework;
    RegisterBattleAttackTypes();
    RegisterBattleEffectsTypes();
    RegisterBattleFlowTypes();
    RegisterUnitGenerics<Character>();
    LifetimeManagement::Lifetime::RegisterType<ChargeAbility, Ability<Character>, IPassiveAbility>();
    RegisterAbilityType<CavalryAbility, ChargeAbility>();
    RegisterAbilityType<GryphonRiderAbility, ChargeAbility>();
    RegisterAbilityType<HarpyAbility, ChargeAbility>();
    // Names no ChargeAbility base, unlike the three abilities above, so this registration does not
    // tie it to the charges.
    RegisterAbilityType<AssassinAbility>();
    LifetimeManagement::Lifetime::RegisterType<AssassinAbilitySystem,
                                               LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
