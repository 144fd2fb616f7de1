#include "meta/shop/register_meta_shop_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/cards/register_meta_cards_types.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {

void RegisterMetaShopTypes() {
    RegisterMetaBattlefieldTypes();
    RegisterMetaCardsTypes();
    LifetimeManagement::Lifetime::RegisterType<ShopManager, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
