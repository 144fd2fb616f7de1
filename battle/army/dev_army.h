#pragma once

#include <vector>

#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"

namespace Tovarin {

// An army placed by hand in a scene: gives the characters under it their side and their enemies, as a
// field does. No game code calls it.
class DevArmy : public engine::Behaviour {
  public:
    CharactersGroupPtr team;
    std::vector<CharactersGroupPtr> attackTeam;

    void SetupTeam();
};

}  // namespace Tovarin
