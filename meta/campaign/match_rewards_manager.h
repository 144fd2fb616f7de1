#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/reward.h"

namespace Tovarin {

// The schedule of the special rewards of every fifth campaign level: chests, coins or gems.
class MatchRewardsManager : public LifetimeManagement::LifetimeBehaviour {
  public:
    using UniqueMatchReward = Tovarin::UniqueMatchReward;

    // The picture of one reward kind.
    struct RewardSprite {
        UniqueMatchReward reward = UniqueMatchReward::None;
        std::string sprite;  // sprite id

        bool operator==(const RewardSprite&) const = default;
    };

    // A money level pays the curve's value in thousands of coins, at most this.
    static constexpr int kMoneyPerCurveUnit = 1000;
    static constexpr int kMaxMoneyReward = 15000;
    static constexpr int kCrystalsPerLevel = 10;

    // The manager of the current game constructed last; before any is, the one found in the loaded scenes
    // (kept once found).
    static MatchRewardsManager* Instance();

    // ---- editor values ----
    std::vector<RewardSprite> rewardSprites;
    // The authored schedule; see GetRewardType.
    std::vector<UniqueMatchReward> matchRewardsList;
    // Thousands of coins paid on a money level, over the 0-based level index.
    engine::AnimationCurve extraMoneyRewardPer10LevelsCurve;

    // The special reward kind of a 0-based level. With n = levelIndex + 1: n ending in 5 takes entry
    // n / 20 of the schedule, n ending in 0 entry n / 20 + 1, any other n none; none past the schedule.
    UniqueMatchReward GetRewardType(int levelIndex) const;
    // The picture of the level's special reward kind; empty for none.
    std::string GetRewardSprite(int levelIndex) const;
    // The picture of the first rewardSprites entry of that kind; empty for none.
    std::string GetRewardSprite(UniqueMatchReward reward) const;
    // The level's special reward (granted only after a win), or none.
    std::optional<Reward> GetReward(int levelIndex) const;
    // Coins of a money level: the curve's value rounded half to even, in thousands, kept within
    // 0 .. kMaxMoneyReward.
    int GetMoneyReward(int levelIndex) const;

  protected:
    void Construct() override;
    void Destroy() override;
};

}  // namespace Tovarin
