#pragma once

namespace Tovarin {

// The lifecycle types of the army fields, cells, inventory and the army registry, and what they build on
// (the squad model, the war and the battle world). Call at boot; repeating it is harmless.
void RegisterBattleArmyFieldTypes();

}  // namespace Tovarin
