#pragma once

namespace Tovarin {

// Registers the troop charges, the assassin's mark and the teleport system (and the effects they cast).
void RegisterBattleChargesTypes();

}  // namespace Tovarin
