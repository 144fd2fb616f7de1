/*
 * Registers the world's types first, then StandInAttack under the two bases it is found by,
 * Ability<Character> and IAgressiveAbility.
 */
#include "battle/testing/register_battle_testing_types.h"

#include "battle/combat/i_agressive_ability.h"
#include "battle/testing/stand_in_attack.h"
#include "battle/world/register_battle_world_types.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleTestingTypes() {
    RegisterBattleWorldTypes();
    UnitFramework::RegisterAbilityType<StandInAttack, UnitFramework::Ability<Character>, IAgressiveAbility>();
}

}  // namespace Tovarin
