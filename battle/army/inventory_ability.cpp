/*
 * Turns the owned squads and heroes into name and level records, and tells whether a troop type is
 * among the squads.
 */
#include "battle/army/inventory_ability.h"

#include <algorithm>

namespace Tovarin {

namespace {

std::vector<SquadState> ToStates(const std::vector<Squad>& list) {
    std::vector<SquadState> states;
    states.reserve(list.size());
    for (const Squad& squad : list) {
        SquadState state;
        // An entry without a type still gets a record, so positions match the list.
        if (squad.squadInfo) state.typeName = squad.squadInfo->name();
        state.level = squad.level;
        states.push_back(std::move(state));
    }
    return states;
}

}  // namespace

std::vector<SquadState> InventoryAbility::InventorySquads() const {
    return ToStates(squads);
}

std::vector<SquadState> InventoryAbility::InventoryHeroes() const {
    return ToStates(heroes);
}

bool InventoryAbility::HoldsSquadOf(const SquadInfo* squadInfo) const {
    // Otherwise null would match an entry without a type.
    if (!squadInfo) return false;
    return std::any_of(squads.begin(), squads.end(),
                       [squadInfo](const Squad& squad) { return squad.squadInfo.get() == squadInfo; });
}

}  // namespace Tovarin
