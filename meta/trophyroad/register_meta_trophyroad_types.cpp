/*
 * Registers the trophy road components with Lifetime, after the card, editor, hero and VIP groups,
 * so one call covers both. Each registration names the component first and then the base types it
 * is known by. An ILifetimePerceiver entry stands for a type whose initialization the component is
 * told about.
 */
#include "meta/trophyroad/register_meta_trophyroad_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/register_meta_cards_types.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/heroes/register_meta_heroes_types.h"
#include "meta/trophyroad/trophy_road_button.h"
#include "meta/trophyroad/trophy_road_controller.h"
#include "meta/trophyroad/trophy_road_experience_controller.h"
#include "meta/trophyroad/trophy_road_level.h"
#include "meta/trophyroad/trophy_road_panel.h"
#include "meta/trophyroad/trophy_road_reward.h"
#include "meta/vip/register_meta_vip_types.h"

namespace Tovarin {

void RegisterMetaTrophyroadTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterMetaCardsTypes();
    RegisterMetaEditorTypes();
    RegisterMetaHeroesTypes();
    RegisterMetaVipTypes();
    Lifetime::RegisterType<TrophyRoadReward, LifetimeBehaviour>();
    Lifetime::RegisterType<TrophyRoadLevel, LifetimeBehaviour>();
    Lifetime::RegisterType<TrophyRoadController, LifetimeBehaviour>();
    // Perceives three different types, and each needs its own entry in the list.
    Lifetime::RegisterType<TrophyRoadExperienceController, LifetimeBehaviour,
                           ILifetimePerceiver<HeroesManager>, ILifetimePerceiver<CardsManager>,
                           ILifetimePerceiver<SquadInfoUI>>();
    // The list mirrors the bases in the class declaration: TrophyRoadButton gets its controller
    // through the perceiver's OnInitialized. A perceiver base added to the class has to be added
    // here as well.
    Lifetime::RegisterType<TrophyRoadButton, LifetimeBehaviour, ILifetimePerceiver<TrophyRoadController>>();
    Lifetime::RegisterType<TrophyRoadPanel, LifetimeBehaviour, ILifetimePerceiver<TrophyRoadController>>();
    Lifetime::RegisterType<TrophyRoadRewardView, LifetimeBehaviour, ILifetimePerceiver<VIPSubscription>>();
}

}  // namespace Tovarin
