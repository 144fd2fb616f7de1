#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tovarin {

// What a finished battle pays. The values are stored in saves and level data, so they never change.
// The match rewards manager names this type as its own UniqueMatchReward.
enum class UniqueMatchReward {
    None = 0,
    TroopsChest = 1,
    Money = 2,
    HeroChest = 3,
    Crystals = 4,
    OnlineRating = 5,
};

// One reward of a battle.
struct Reward {
    int count = 0;
    // Sprite id.
    std::string icon;
    UniqueMatchReward matchReward = UniqueMatchReward::None;
    // Granted only after a victory.
    bool needWin = false;
};

// A list of rewards; an entry may be missing (none), which granting skips.
using RewardList = std::vector<std::optional<Reward>>;

}  // namespace Tovarin
