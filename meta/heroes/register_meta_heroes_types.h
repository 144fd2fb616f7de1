#pragma once

namespace Tovarin {

// Registers the heroes roster and the hero points (HeroesManager, HeroPointsManager, HeroPoint) and what
// they build on. Call at boot, before the registry is first used; repeating it is harmless.
void RegisterMetaHeroesTypes();

}  // namespace Tovarin
