/*
 * Registers the army and card types first, then the coin wallet interface, and last the bag
 * ability that builds on them.
 */
#include "meta/wallet/register_meta_wallet_types.h"

#include "battle/army/register_battle_army_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/cards/register_meta_cards_types.h"
#include "meta/wallet/bag_ability.h"
#include "shell/audio/i_soft_coin_wallet.h"

namespace Tovarin {

void RegisterMetaWalletTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::Lifetime;

    RegisterBattleArmyTypes();
    RegisterMetaCardsTypes();
    // Comes before the ability's registration, which names this interface among its template
    // arguments.
    Lifetime::RegisterInterface<ISoftCoinWallet, ILifetime>();
    UnitFramework::RegisterAbilityType<BagAbility, UnitFramework::Ability<TeamCharacter>, ISoftCoinWallet>();
}

}  // namespace Tovarin
