/*
 * Enters the two health bar classes in the lifetime registry, each with the bases it is to be
 * found under, once the battle flow types are in.
 */
#include "battle/hud/register_battle_hud_types.h"

#include "battle/flow/register_battle_flow_types.h"
#include "battle/hud/hero_health_bars.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin {

void RegisterBattleHudTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    RegisterBattleFlowTypes();
    Lifetime::RegisterType<HeroHealthBar, LifetimeBehaviour>();
    // Listed under both perceiver interfaces because it follows wars and characters alike.
    Lifetime::RegisterType<HeroesHealthBarManager, LifetimeBehaviour, ILifetimePerceiver<WarManager>,
                           ILifetimePerceiver<Character>>();
}

}  // namespace Tovarin
