#pragma once

#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/reward.h"

namespace Tovarin {

// One reward of a trophy-road level, common or VIP. A claim pays it through the player's bag and marks it
// claimed in the same step; the card window opened afterwards only shows what was paid, so closing it in
// any way loses nothing.
class TrophyRoadReward : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kNewCardTrigger = "GameTroopsNewCard";
    static constexpr const char* kNextPage = "TrophyRoad";

    // Raised after a claim, with this reward.
    engine::Event<TrophyRoadReward*> Claimed;

    // ---- editor values ----
    bool isVIP = false;
    int softCoins = 0;
    int hardCoins = 0;
    int troopsChests = 0;
    int heroChests = 0;
    SquadInfoPtr heroInfo;
    int heroesCount = 0;

    // ---- state ----
    bool isClaimed = false;

    // Nothing when claimed already; else pays, marks claimed, raises Claimed and shows the window.
    void Claim();
    // The window's tiles, in the order money, gems, troop boxes, hero boxes; amounts above 0 only.
    RewardList WindowRewards() const;
    // One level-0 card of the hero type when any hero card is granted, whatever the count.
    std::vector<Squad> WindowSquads() const;

  private:
    void ClaimReward();
    void OnClaim();
};

}  // namespace Tovarin
