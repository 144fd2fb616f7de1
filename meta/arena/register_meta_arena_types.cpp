/*
 * Registers the arena's managers with the lifetime system, after the battlefield and hero types.
 * ArenaOnlineManager goes in before FakeArenaOnlineManager, which names it as its base, and before
 * ArenaManager, which perceives it and is itself registered as an ArmySetupSource.
 */
#include "meta/arena/register_meta_arena_types.h"

#include "battle/flow/war_manager.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_manager.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/fake_arena_online_manager.h"
#include "meta/battlefield/register_meta_battlefield_types.h"
#include "meta/heroes/register_meta_heroes_types.h"

namespace Tovarin {

void RegisterMetaArenaTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    RegisterMetaBattlefieldTypes();
    RegisterMetaHeroesTypes();
    Lifetime::RegisterType<ArenaOnlineManager, LifetimeBehaviour>();
    Lifetime::RegisterType<FakeArenaOnlineManager, ArenaOnlineManager, ILifetimePerceiver<WarManager>>();
    Lifetime::RegisterType<ArenaManager, ArmySetupSource, ILifetimePerceiver<ArenaOnlineManager>>();
}

}  // namespace Tovarin
