/*
 * Registers health, death effects and area damage on top of the animation types.
 */
#include "battle/combat/register_battle_combat_types.h"

#include "battle/animation/register_battle_animation_types.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/death_with_effect.h"
#include "battle/combat/health_ability.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleCombatTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    // Comes first so that the types underneath are known before the abilities that build on them.
    RegisterBattleAnimationTypes();
    UnitFramework::RegisterAbilityType<HealthAbility>();
    UnitFramework::RegisterAbilityType<DeathWithEffect>();
    // Perceives characters, so the system can follow who is in play.
    Lifetime::RegisterType<AreaDamageSystem, LifetimeBehaviour, ILifetimePerceiver<Character>>();
}

}  // namespace Tovarin
