#pragma once

#include "shell/levels/level_layout.h"

namespace Tovarin {

// The campaign's table of levels as the level loader sees it. The campaign lives in the battle code, so
// it implements this and the loader finds it among the loaded objects.
class ICampaignLevels {
  public:
    virtual ~ICampaignLevels() = default;
    // The player's 0-based campaign level.
    virtual int CurrentLevel() const = 0;
    virtual void SetCurrentLevel(int value) = 0;
    virtual bool HasLoadedLevel(int index) const = 0;
    // Stores a layout under its index, replacing an older one.
    virtual void SetLevel(const LevelLayout& level, int index) = 0;
    // The current level's layout arrived or changed: the enemy field is to be refilled.
    virtual void UpdateBattleStages() = 0;
};

}  // namespace Tovarin
