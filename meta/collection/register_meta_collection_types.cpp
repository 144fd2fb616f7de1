/*
 * Registers the collection screen's components with the Lifetime registry, one RegisterType call
 * per class. The first template argument is the concrete class and the rest are the lifetime bases
 * it is registered under. The function keeps no state of its own, and all it does is make these
 * calls.
 */
#include "meta/collection/register_meta_collection_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/collection/hero_card.h"
#include "meta/collection/hero_view_panel.h"
#include "meta/collection/hero_view_renderer.h"
#include "meta/collection/heroes_page.h"
#include "meta/collection/spell_ui_info.h"
#include "meta/collection/stats_description_ui.h"
#include "meta/collection/troop_card.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/collection/troops_page.h"
#include "meta/heroes/heroes_manager.h"

namespace Tovarin {

void RegisterMetaCollectionTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterType<TroopsPage, LifetimeBehaviour>();
    Lifetime::RegisterType<TroopCard, LifetimeBehaviour>();
    Lifetime::RegisterType<TroopViewPanel, LifetimeBehaviour>();
    // Unlike the other types here, HeroesPage is also listed under a perceiver interface, the one
    // for HeroesManager.
    Lifetime::RegisterType<HeroesPage, LifetimeBehaviour,
                           LifetimeManagement::ILifetimePerceiver<HeroesManager>>();
    Lifetime::RegisterType<HeroCard, LifetimeBehaviour>();
    Lifetime::RegisterType<HeroViewPanel, LifetimeBehaviour>();
    Lifetime::RegisterType<HeroViewRenderer, LifetimeBehaviour>();
    Lifetime::RegisterType<SpellUIInfo, LifetimeBehaviour>();
    Lifetime::RegisterType<SpellDescriptionUI, LifetimeBehaviour>();
    Lifetime::RegisterType<StatsDescriptionUI, LifetimeBehaviour>();
}

}  // namespace Tovarin
