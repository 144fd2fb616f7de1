/*
 * Gathers the rewards below a trophy road level when it constructs and answers lookups on them, by
 * kind or by identity, skipping rewards that no longer exist.
 */
#include "meta/trophyroad/trophy_road_level.h"

#include "engine/core/game_object.h"

namespace Tovarin {

void TrophyRoadLevel::Construct() {
    LifetimeBehaviour::Construct();
    rewards.clear();
    for (TrophyRoadReward* reward : gameObject().GetComponentsInChildren<TrophyRoadReward>(true))
        rewards.emplace_back(reward);
}

TrophyRoadReward* TrophyRoadLevel::FirstReward(bool isVip) const {
    for (const engine::Ref<TrophyRoadReward>& handle : rewards)
        if (TrophyRoadReward* reward = handle.get(); reward && reward->isVIP == isVip) return reward;
    return nullptr;
}

// Null is refused first because a reward that is gone also reads as null and would match.
bool TrophyRoadLevel::Holds(const TrophyRoadReward* reward) const {
    if (!reward) return false;
    for (const engine::Ref<TrophyRoadReward>& handle : rewards)
        if (handle.get() == reward) return true;
    return false;
}

}  // namespace Tovarin
