/*
 * Enters the card behaviours in the lifetime registry, each paired with LifetimeBehaviour, in one
 * call that takes no input and returns nothing.
 */
#include "meta/cards/register_meta_cards_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "meta/cards/card_flip.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/lucky_time_window.h"
#include "meta/cards/new_cards_window.h"
#include "meta/cards/not_enought_heroes_cards_window.h"

namespace Tovarin {

void RegisterMetaCardsTypes() {
    // The framework's own types go in ahead of the card types, because every registration below
    // names the framework's LifetimeBehaviour as its second type.
    LifetimeManagement::RegisterLifetimeTypes();
    LifetimeManagement::Lifetime::RegisterType<CardsManager, LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<NewCardsWindow, LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<LuckyTimeWindow, LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<NotEnoughtHeroesCardsWindow,
                                               LifetimeManagement::LifetimeBehaviour>();
    LifetimeManagement::Lifetime::RegisterType<CardFlip, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
