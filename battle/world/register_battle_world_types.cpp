/*
 * Tells the lifetime framework which interfaces the battle's characters and systems are registered
 * under, beginning with the unit framework's own types and going on to the character, its
 * aggression ability and two systems.
 */
#include "battle/world/register_battle_world_types.h"

#include "battle/combat/agressive_system.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"

namespace Tovarin {

void RegisterBattleWorldTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    UnitFramework::RegisterUnitFrameworkTypes();
    UnitFramework::RegisterUnitType<Character>();
    Lifetime::RegisterInterface<IAgressiveAbility, UnitFramework::IAbility<Character>>();
    Lifetime::RegisterType<CharacterSystem, LifetimeBehaviour, ILifetimePerceiver<Character>>();
    // This system perceives two types, characters and aggression abilities, while CharacterSystem
    // perceives characters alone.
    Lifetime::RegisterType<AgressiveSystem, LifetimeBehaviour, ILifetimePerceiver<Character>,
                           ILifetimePerceiver<IAgressiveAbility>>();
}

}  // namespace Tovarin
