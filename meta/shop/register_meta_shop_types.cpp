/*
 * Puts the shop's types into the lifetime registry, each listed with LifetimeBehaviour, after
 * running the battlefield and cards registrations, so one call covers all three groups.
 */
#include "meta/shop/register_meta_shop_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/cards/register_meta_cards_types.h"
#include "meta/shop/bundle_time_switcher.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/squad_offer_ui.h"
#include "meta/shop/target_offers_window.h"

namespace Tovarin {

void RegisterMetaShopTypes() {
    RegisterMetaBattlefieldTypes();
    RegisterMetaCardsTypes();
    LifetimeManagement::Lifetime::RegisterType<ShopManager, LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<BundleTimeSwitcher, LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<SquadOfferUI, LifetimeManagement::LifetimeBehaviour>();
    // OfferUI has no include under its own name: its declaration comes in through a header above,
    // so check this line before dropping one.
    LifetimeManagement::Lifetime::RegisterType<OfferUI, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
