#pragma once

namespace Tovarin {

// Registers the lifecycle types of the army (team units, fields, cells, inventory, the registry) and what
// they stand on (attacks, the war), and installs the squad stats setter of Character. Called at boot and by
// tests; calling it again does no harm.
void RegisterBattleArmyTypes();

}  // namespace Tovarin
