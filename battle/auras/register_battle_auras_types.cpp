/*
 * Registers the troop skills of this folder as ability types, after the combat and flow types they
 * build on.
 */
#include "battle/auras/register_battle_auras_types.h"

#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/trigger_skills.h"
#include "battle/combat/register_battle_combat_types.h"
#include "battle/flow/register_battle_flow_types.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleAurasTypes() {
    using namespace UnitFramework;
    RegisterBattleCombatTypes();
    RegisterBattleFlowTypes();
    RegisterAbilityType<HydraAbility, Ability<Character>, IPassiveAbility>();
    // IDamageModifier is left out although the class implements it: the paladin hands itself to
    // the health ability directly in Initialize, so that link doesn't go through this list.
    RegisterAbilityType<PaladinAbility, Ability<Character>, IPassiveAbility, IActiveAbility>();
    RegisterAbilityType<PriestAbility>();
    RegisterAbilityType<MinotaurAbility>();
    RegisterAbilityType<MoltenGiantAbility>();
    RegisterAbilityType<ElementalAbility>();
    RegisterAbilityType<ElementalMinionAbility>();
}

}  // namespace Tovarin
