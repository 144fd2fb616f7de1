#pragma once

#include <vector>

#include "battle/army/squad.h"
#include "battle/army/team_character.h"
#include "frameworks/units/ability.h"
#include "shell/save/save_sources.h"

namespace Tovarin {

// The squads and heroes the player owns that are not on the field. Both lists start empty; the inventory
// code fills and saves them.
class InventoryAbility : public UnitFramework::Ability<TeamCharacter>, public IInventorySource {
  public:
    std::vector<Squad> squads;
    // One per found hero.
    std::vector<Squad> heroes;

    std::vector<SquadState> InventorySquads() const override;
    std::vector<SquadState> InventoryHeroes() const override;

    // Whether some owned squad (not on the field) is of this type.
    bool HoldsSquadOf(const SquadInfo* squadInfo) const;
};

}  // namespace Tovarin
