/*
 * Rates the player's army as the sum, over the occupied cells of the battle field, of the squad's
 * unit count times its health, defense and damage added up. A missing battle, team or field rates
 * 0.
 */
#include "meta/arena/arena_online_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "meta/battlefield/battle_manager.h"

namespace Tovarin {

int ArenaOnlineManager::CalculatePlayerRating() {
    const BattleManager* battle = BattleManager::Instance();
    TeamCharacter* team = battle ? battle->player.get() : nullptr;
    if (!team) return 0;
    ArmyFieldAbility* field = team->GetAbility<ArmyFieldAbility>();
    if (!field) field = team->GetComponentInChildren<ArmyFieldAbility>(true);
    if (!field) return 0;
    std::int64_t total = 0;
    for (const engine::Ref<ArmyCell>& handle : field->armyCells) {
        const ArmyCell* cell = handle.get();
        if (!cell || !cell->currentSquad || !cell->currentSquad->squadInfo) continue;
        const Squad& squad = *cell->currentSquad;
        const SquadInfo::SquadBuild build = squad.squadInfo->GetLastPosibleSquadBuild(squad.level);
        // Each true entry is one unit: four of them with health 10, defense 3 and damage 2 add 4 *
        // 15 = 60.
        const auto units = std::count(build.squadBuilding.begin(), build.squadBuilding.end(), true);
        const UnitStats stats = squad.squadInfo->GetStatsForLevel(squad.level);
        total +=
            static_cast<std::int64_t>(units) * (std::int64_t{stats.health} + stats.defense + stats.damage);
    }
    // The sum is kept in 64 bits and cut to the int range only here, so a huge army reads as the
    // largest int instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

}  // namespace Tovarin
