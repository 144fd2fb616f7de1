/*
 * Registers the field types after the war and army types they build on, by calling those two
 * registrations first.
 */
#include "battle/army/register_battle_army_field_types.h"

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/team_character.h"
#include "battle/war/register_battle_war_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleArmyFieldTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleWarTypes();
    RegisterBattleArmyTypes();
    // RegisterBattleArmyTypes registers these five types too, so this relies on registration
    // accepting a type twice, as does calling the whole function again.
    UnitFramework::RegisterUnitType<TeamCharacter>();
    UnitFramework::RegisterAbilityType<ArmyFieldAbility>();
    UnitFramework::RegisterAbilityType<InventoryAbility>();
    Lifetime::RegisterType<ArmyCell, LifetimeBehaviour>();
    Lifetime::RegisterType<ArmyManager, LifetimeBehaviour>();
}

}  // namespace Tovarin
