#pragma once

#include <vector>

#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/trophyroad/trophy_road_reward.h"

namespace Tovarin {

// One level of the trophy road: the total XP at which it is reached and the rewards below its object
// (one common, one VIP), collected in hierarchy order when it constructs.
class TrophyRoadLevel : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    int neededXP = 0;

    // ---- state ----
    std::vector<engine::Ref<TrophyRoadReward>> rewards;

    // The first common (isVip false) or VIP reward, or null.
    TrophyRoadReward* FirstReward(bool isVip) const;
    bool Holds(const TrophyRoadReward* reward) const;

  protected:
    void Construct() override;
};

}  // namespace Tovarin
