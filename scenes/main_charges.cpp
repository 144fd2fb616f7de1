/*
 * Creates the scene object that carries the assassin system; each call creates another one.
 */
#include "scenes/main_charges.h"

#include "battle/charges/assassin_ability.h"
#include "engine/core/game_object.h"

namespace Tovarin::Scenes {

void BuildCharges() {
    engine::GameObject::Create("AssassinAbilitySystem")->AddComponent<AssassinAbilitySystem>();
}

}  // namespace Tovarin::Scenes
