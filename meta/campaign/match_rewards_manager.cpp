/*
 * Maps a 0-based campaign level to its special reward in two steps: the level picks an entry of
 * matchRewardsList, and the kind found there decides the amount and the picture. GetReward joins
 * these and goes through GetRewardType twice, once for the kind and once inside the sprite lookup.
 * The answers depend on the editor values alone, and asking for them changes no state. The shared
 * instance sits in a registry that Construct fills and Destroy clears of this object.
 */
#include "meta/campaign/match_rewards_manager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

MatchRewardsManager* MatchRewardsManager::Instance() {
    using Registry = engine::PlayerRegistry<MatchRewardsManager>;
    if (MatchRewardsManager* cached = Registry::Get()) return cached;
    MatchRewardsManager* found = engine::FindObjectOfType<MatchRewardsManager>();
    Registry::Set(found);
    return found;
}

void MatchRewardsManager::Construct() {
    LifetimeBehaviour::Construct();
    engine::PlayerRegistry<MatchRewardsManager>::Set(this);
}

void MatchRewardsManager::Destroy() {
    engine::PlayerRegistry<MatchRewardsManager>::Forget(this);
    LifetimeBehaviour::Destroy();
}

MatchRewardsManager::UniqueMatchReward MatchRewardsManager::GetRewardType(int levelIndex) const {
    if (levelIndex < 0) return UniqueMatchReward::None;
    // Widened before the addition, so the largest int gives 2147483648 instead of overflowing.
    const int64_t number = static_cast<int64_t>(levelIndex) + 1;
    int64_t entry = -1;
    // The two branches share entries: level numbers 5, 10, 15, 20 and 25 take entries 0, 1, 0, 2
    // and 1, and entry 1 serves 10, 25 and 35.
    if (number % 10 == 5)
        entry = number / 20;
    else if (number % 10 == 0)
        entry = number / 20 + 1;
    if (entry < 0 || entry >= static_cast<int64_t>(matchRewardsList.size())) return UniqueMatchReward::None;
    return matchRewardsList[static_cast<size_t>(entry)];
}

std::string MatchRewardsManager::GetRewardSprite(int levelIndex) const {
    return GetRewardSprite(GetRewardType(levelIndex));
}

std::string MatchRewardsManager::GetRewardSprite(UniqueMatchReward reward) const {
    for (const RewardSprite& entry : rewardSprites)
        if (entry.reward == reward) return entry.sprite;
    return {};
}

int MatchRewardsManager::GetMoneyReward(int levelIndex) const {
    // Held in 64 bits so that the multiplication cannot overflow before the clamp; a curve value
    // of 20 becomes 20000 and is cut to 15000.
    const int64_t units =
        engine::Mathf::RoundToInt(extraMoneyRewardPer10LevelsCurve.Evaluate(static_cast<float>(levelIndex)));
    // A curve dipping below zero must not charge the player for a win.
    return static_cast<int>(std::clamp<int64_t>(units * kMoneyPerCurveUnit, 0, kMaxMoneyReward));
}

std::optional<Reward> MatchRewardsManager::GetReward(int levelIndex) const {
    Reward reward;
    reward.matchReward = GetRewardType(levelIndex);
    switch (reward.matchReward) {
        case UniqueMatchReward::None:
            return std::nullopt;
        case UniqueMatchReward::TroopsChest:
        case UniqueMatchReward::HeroChest:
            reward.count = 1;
            break;
        case UniqueMatchReward::Money:
            reward.count = GetMoneyReward(levelIndex);
            break;
        case UniqueMatchReward::Crystals:
            // Index 9 gives 9 * 10 + 10 = 100. The sum is made in 64 bits and capped before it is
            // narrowed to int.
            reward.count = static_cast<int>(std::min<int64_t>(
                static_cast<int64_t>(levelIndex) * kCrystalsPerLevel + kCrystalsPerLevel, INT32_MAX));
            break;
        default:
            // Kinds without a case of their own still return a reward, with kind None and count 0,
            // so a caller cannot take a present value to mean that something is paid.
            reward.matchReward = UniqueMatchReward::None;
            reward.count = 0;
            break;
    }
    reward.needWin = true;
    // Looked up by level, not by reward.matchReward, which the default case has overwritten; a
    // scheduled OnlineRating therefore keeps its picture.
    reward.icon = GetRewardSprite(levelIndex);
    return reward;
}

}  // namespace Tovarin
