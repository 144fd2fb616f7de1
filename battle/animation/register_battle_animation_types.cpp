/*
 * Registers the animator ability and the atlas loader for their lifecycles, after the battle world
 * types, so that one call covers everything the battle animation code needs.
 */
#include "battle/animation/register_battle_animation_types.h"

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/animator_ability.h"
#include "battle/world/register_battle_world_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleAnimationTypes() {
    RegisterBattleWorldTypes();
    UnitFramework::RegisterAbilityType<AnimatorAbility>();
    LifetimeManagement::Lifetime::RegisterType<AnimationAtlasLoader, LifetimeManagement::LifetimeBehaviour>();
}

}  // namespace Tovarin
