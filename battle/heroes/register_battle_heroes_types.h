#pragma once

namespace Tovarin {

// The hero ultimates, with the war, effects and combat types they stand on.
void RegisterBattleHeroesTypes();

}  // namespace Tovarin
