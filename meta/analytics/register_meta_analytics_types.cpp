/*
 * Registers the battle analytics controller with the lifetime system after the battlefield types,
 * so those are known by the time the controller is added, and registers the cheat manager as well
 * when TOVARIN_DEVELOPER is defined.
 */
#include "meta/analytics/register_meta_analytics_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/analytics/cheat_manager.h"
#include "meta/analytics/level_analytics_controller.h"
#include "meta/battlefield/register_meta_battlefield_types.h"

namespace Tovarin {

void RegisterMetaAnalyticsTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterMetaBattlefieldTypes();
    Lifetime::RegisterType<LevelAnalyticsController, LifetimeBehaviour, ILifetimePerceiver<WarManager>,
                           ILifetimePerceiver<PausePage>>();
#if defined(TOVARIN_DEVELOPER)
    Lifetime::RegisterType<CheatManager, LifetimeBehaviour>();
#endif
}

}  // namespace Tovarin
