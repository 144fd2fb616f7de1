#pragma once

namespace Tovarin {

// Registers the battle's stand-ins (StandInAttack) with the world's types they need; call where a fixture
// registers its types. Repeating it is harmless.
void RegisterBattleTestingTypes();

}  // namespace Tovarin
