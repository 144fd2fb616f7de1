/*
 * Derives a unit type's stats at a level by multiplying base health and damage, and adding to base
 * defense, once per level gained. The squad overload only picks the base stats out of the squad
 * and forwards.
 */
#include "battle/army/unit_levels_setup.h"

#include <algorithm>

#include "battle/army/squad_info.h"
#include "engine/math/mathf.h"

namespace Tovarin {

UnitStats UnitLevelsSetup::GetLevelStats(const SquadInfo& squadInfo, int level) const {
    return GetLevelStats(squadInfo.unitStats, level);
}

UnitStats UnitLevelsSetup::GetLevelStats(const UnitStats& baseStats, int level) const {
    // Single precision throughout and one rounding at the end, so that every platform agrees on the
    // stats of every level.
    float healthFactor = 1;
    float damageFactor = 1;
    float defenseSum = 0;
    // With an empty list `last` would be -1 and wrap to a huge index, so the loop is skipped and
    // the neutral factors stand.
    if (!levelModifiers.empty()) {
        const int last = static_cast<int>(levelModifiers.size()) - 1;
        for (int i = 0; i < level; ++i) {
            // With two entries, level 4 takes steps 0, 1, 1 and 1.
            const LevelModifier& step = levelModifiers[static_cast<size_t>(std::min(i, last))];
            healthFactor *= step.healthModifier;
            damageFactor *= step.damageModifier;
            defenseSum += step.defenseAddModifier;
        }
    }
    UnitStats stats;
    stats.health = engine::Mathf::RoundToInt(healthFactor * static_cast<float>(baseStats.health));
    stats.damage = engine::Mathf::RoundToInt(damageFactor * static_cast<float>(baseStats.damage));
    stats.defense = engine::Mathf::RoundToInt(defenseSum + static_cast<float>(baseStats.defense));
    stats.attackSpeed = baseStats.attackSpeed;
    return stats;
}

}  // namespace Tovarin
