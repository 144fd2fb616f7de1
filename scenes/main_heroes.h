#pragma once

namespace Tovarin {
struct Battlefield;
struct HeroPointsContent;
}  // namespace Tovarin

namespace Tovarin::Scenes {

// The heroes of the main scene: the roster ("HeroesManager", which takes the hero cards the card shop
// grants and keeps the found heroes' squads in the player's inventory) and the hero points ("HeroPoints",
// tappable spots on the player's side of the field, from `points`) where the active hero's unit stands
// between battles and from where it goes into the fight. Call once the battlefield and the card shop stand.
void BuildHeroes(const Battlefield& battlefield, const HeroPointsContent& points);

}  // namespace Tovarin::Scenes
