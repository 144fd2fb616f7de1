#pragma once

namespace Tovarin {

// The team unit's battle controls (with the army types below them).
void RegisterBattleTeamTypes();

}  // namespace Tovarin
