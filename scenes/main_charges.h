#pragma once

namespace Tovarin::Scenes {

// The troop skills that need a scene object of their own: "AssassinAbilitySystem", which teleports the
// assassins of both sides at the start of every war. Call once the war manager stands.
void BuildCharges();

}  // namespace Tovarin::Scenes
