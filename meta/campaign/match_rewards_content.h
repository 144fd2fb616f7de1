#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/content_reader.h"
#include "engine/math/animation_curve.h"
#include "meta/campaign/match_rewards_manager.h"

namespace Tovarin {

// The authored special-reward schedule, its pictures and the money curve (content/campaign/
// match_rewards.json). Everything is checked at load; the first fault throws engine::ContentError.
//
// {"matchRewardsList": ["TroopsChest", "Money", ...],          // reward kind names, "None" allowed
//  "rewardSprites": [{"reward": "Money", "sprite": "Icon_Reward_Money"}, ...],   // one per kind
//  "extraMoneyRewardPer10LevelsCurve": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, ...]}
//                                        // at least one key, times rising, values 0 or more, tangents
//                                        optional
struct MatchRewardsContent {
    static constexpr const char* kFile = "match_rewards.json";

    std::vector<MatchRewardsManager::RewardSprite> rewardSprites;
    std::vector<UniqueMatchReward> matchRewardsList;
    engine::AnimationCurve extraMoneyRewardPer10LevelsCurve;

    // <content>/campaign/match_rewards.json
    static std::filesystem::path DefaultFile();
    static MatchRewardsContent LoadFile(const std::filesystem::path& file);
    static MatchRewardsContent LoadDefault();
    // `source` names the text in errors.
    static MatchRewardsContent Parse(std::string_view text, const std::string& source);

    // The kind of that name ("None", "TroopsChest", "Money", "HeroChest", "Crystals", "OnlineRating").
    static std::optional<UniqueMatchReward> ParseReward(std::string_view name);

    // Sets the manager's three editor values.
    void ApplyTo(MatchRewardsManager& manager) const;
};

}  // namespace Tovarin
