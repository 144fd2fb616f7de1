/*
 * Adds GameStylesManager, as a perceiver of characters, to the lifetime registry once the
 * animation module's own registration function has put the types below it in place.
 */
#include "battle/styles/register_battle_styles_types.h"

#include "battle/animation/register_battle_animation_types.h"
#include "battle/styles/game_styles_manager.h"
#include "frameworks/lifetime/lifetime.h"

namespace Tovarin {

void RegisterBattleStylesTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::LifetimeBehaviour;
    RegisterBattleAnimationTypes();
    LifetimeManagement::Lifetime::RegisterType<GameStylesManager, LifetimeBehaviour,
                                               ILifetimePerceiver<Character>>();
}

}  // namespace Tovarin
