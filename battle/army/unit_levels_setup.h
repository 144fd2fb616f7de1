#pragma once

#include <memory>
#include <vector>

#include "battle/army/unit_stats.h"
#include "engine/core/object.h"

namespace Tovarin {

class SquadInfo;

// The stat steps of a type from level to level (a data asset).
class UnitLevelsSetup : public engine::Object {
  public:
    // The step from level i to level i + 1.
    struct LevelModifier {
        float healthModifier = 1;
        float damageModifier = 1;
        float defenseAddModifier = 0;

        friend bool operator==(const LevelModifier&, const LevelModifier&) = default;
    };

    // Expected to hold at least one entry; levels past the end repeat the last one.
    std::vector<LevelModifier> levelModifiers;

    // The type's base stats with the first `level` steps compounded in single precision and rounded once
    // at the end, half to even. A level below 1 (or an empty list) gives the base stats.
    UnitStats GetLevelStats(const SquadInfo& squadInfo, int level) const;
    UnitStats GetLevelStats(const UnitStats& baseStats, int level) const;
};

using UnitLevelsSetupPtr = std::shared_ptr<const UnitLevelsSetup>;

}  // namespace Tovarin
