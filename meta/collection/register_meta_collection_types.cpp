/*
 * Enters the troops page, its cards and the troop panel in the lifetime registry, each under
 * LifetimeBehaviour, the class whose lifecycle methods they override.
 */
#include "meta/collection/register_meta_collection_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/collection/troop_card.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/collection/troops_page.h"

namespace Tovarin {

void RegisterMetaCollectionTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterType<TroopsPage, LifetimeBehaviour>();
    Lifetime::RegisterType<TroopCard, LifetimeBehaviour>();
    Lifetime::RegisterType<TroopViewPanel, LifetimeBehaviour>();
}

}  // namespace Tovarin
