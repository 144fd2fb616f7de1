#pragma once

#include "battle/world/characters_group.h"
#include "frameworks/units/unit.h"

namespace Tovarin {

// The unit that stands for one side of a battle. Its abilities are scene data: the army field on both
// sides, and on the player's side also the inventory, the wallet and the battle controls.
class TeamCharacter : public UnitFramework::Unit<TeamCharacter> {
  public:
    // The side this unit stands for.
    CharactersGroupPtr group;
};

}  // namespace Tovarin
