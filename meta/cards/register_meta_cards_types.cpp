#include "meta/cards/register_meta_cards_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "meta/cards/cards_manager.h"

namespace Tovarin {

void RegisterMetaCardsTypes() {
    LifetimeManagement::RegisterLifetimeTypes();
    LifetimeManagement::Lifetime::RegisterType<CardsManager, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
