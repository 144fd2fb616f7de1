/*
 * Registers the delayer under the bases through which the lifetime system reaches it, after the
 * battle flow types, so that it can be told of each GameStateController.
 */
#include "publisher/ads/register_ads_types.h"

#include "battle/flow/register_battle_flow_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "publisher/ads/ads_delayer.h"

namespace Tovarin {

void RegisterPublisherAdsTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterBattleFlowTypes();
    Lifetime::RegisterType<AdsDelayer, LifetimeBehaviour, ILifetimePerceiver<GameStateController>>();
}

}  // namespace Tovarin
