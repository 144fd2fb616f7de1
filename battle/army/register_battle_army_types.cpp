/*
 * Registers the lifecycle types of the squad model, together with those of the attacks, battle
 * flow, heroes, auras and charges that its units carry. It also gives Character the function that
 * applies a squad type's data to a unit, so this has to run before units are built from the troop
 * and hero templates.
 */
#include "battle/army/register_battle_army_types.h"

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad_info.h"
#include "battle/army/team_character.h"
#include "battle/auras/register_battle_auras_types.h"
#include "battle/charges/register_battle_charges_types.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/flow/register_battle_flow_types.h"
#include "battle/heroes/register_battle_heroes_types.h"
#include "battle/world/character.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

namespace {
// A plain function around the member call, as its address is what Character is given.
void ApplySquadData(const SquadInfo& squadInfo, Character* character) {
    squadInfo.SetCharacterData(character);
}
}  // namespace

void RegisterBattleArmyTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleAttackTypes();
    RegisterBattleFlowTypes();
    // The hero types' templates carry their ultimates.
    RegisterBattleHeroesTypes();
    // The troop types' templates carry their skills.
    RegisterBattleAurasTypes();
    RegisterBattleChargesTypes();
    // Repeated calls install the same function, so the order of callers does not matter.
    Character::SetSquadDataSetter(&ApplySquadData);
    UnitFramework::RegisterUnitType<TeamCharacter>();
    UnitFramework::RegisterAbilityType<ArmyFieldAbility>();
    UnitFramework::RegisterAbilityType<InventoryAbility>();
    Lifetime::RegisterType<ArmyCell, LifetimeBehaviour>();
    Lifetime::RegisterType<ArmyManager, LifetimeBehaviour>();
}

}  // namespace Tovarin
