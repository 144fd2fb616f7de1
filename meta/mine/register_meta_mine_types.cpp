/*
 * Puts the mine's classes into the lifetime and ability registries, after running the movement and
 * wallet registrations they build on.
 */
#include "meta/mine/register_meta_mine_types.h"

#include "battle/combat/i_navigation_targeter.h"
#include "battle/movement/register_battle_movement_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/i_passive_ability.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/mine/miner_ability.h"
#include "meta/mine/passive_reward.h"
#include "meta/wallet/register_meta_wallet_types.h"

namespace Tovarin {

void RegisterMetaMineTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleMovementTypes();
    RegisterMetaWalletTypes();
    Lifetime::RegisterType<PassiveReward, LifetimeBehaviour>();
    // The template arguments after MinerAbility name the ability base and the two interfaces it is
    // registered under, so they must match types MinerAbility derives from.
    UnitFramework::RegisterAbilityType<MinerAbility, UnitFramework::Ability<Character>,
                                       UnitFramework::IPassiveAbility, INavigationTargeter>();
}

}  // namespace Tovarin
