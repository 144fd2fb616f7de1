/*
 * Registers the hero components with the lifetime registry, naming for each the base and the
 * perceiver interfaces it is registered under.
 */
#include "meta/heroes/register_meta_heroes_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/heroes/hero_point.h"
#include "meta/heroes/hero_points_manager.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/wallet/register_meta_wallet_types.h"

namespace Tovarin {

void RegisterMetaHeroesTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    // These two run first, so one call to this function covers the wallet and battlefield types as
    // well.
    RegisterMetaWalletTypes();
    RegisterMetaBattlefieldTypes();
    Lifetime::RegisterType<HeroesManager, LifetimeBehaviour>();
    Lifetime::RegisterType<HeroPointsManager, LifetimeBehaviour, ILifetimePerceiver<HeroesManager>,
                           ILifetimePerceiver<BattleManager>>();
    Lifetime::RegisterType<HeroPoint, LifetimeBehaviour>();
}

}  // namespace Tovarin
