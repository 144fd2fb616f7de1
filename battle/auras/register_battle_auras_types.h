#pragma once

namespace Tovarin {

// Registers the aura and trigger skills of troops (and what they build on).
void RegisterBattleAurasTypes();

}  // namespace Tovarin
