#pragma once

namespace Tovarin {

// Installs the army code's hooks into the battle world (the squad stats setter of Character). Called at boot
// and by tests; calling it again does no harm.
void RegisterBattleArmyTypes();

}  // namespace Tovarin
