#pragma once

#include <string>

#include "engine/core/object.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/battlefield/army_setup_source.h"

namespace Tovarin {

class AutoLaunchHeroAbility;
class HeroAbility;

// The enemy source of arena fights: the chosen opponent's army on the enemy field, its hero at a mirrored
// hero point casting by itself, no rally flag, and the rewards (300 coins for a win, a rating change
// either way).
class ArenaManager : public ArmySetupSource,
                     public LifetimeManagement::ILifetimePerceiver<ArenaOnlineManager> {
  public:
    static constexpr int kWinMoney = 300;
    static constexpr int kLossRating = -5;
    static constexpr int kMinWinRating = 7;

    // The win's rating change: max(7, (opponent - player + 800) / 50), the division truncating.
    static int WinRatingChange(int opponentRating, int playerRating);
    // The row text of a reward count: "+" n, or "-" |n| for zero and below.
    static std::string RewardCountText(int count);

    // ---- editor values ----
    std::string moneyRewardIcon;
    std::string ratingRewardIcon;

    // ---- state ----
    engine::Ref<ArenaOnlineManager> arenaOnlineManager;
    engine::Ref<HeroAbility> heroInstance;

    // ---- ArmySetupSource ----
    void SetupArmy(TeamCharacter* army) override;
    void OnActivated() override;
    void OnDeactivated() override;
    RewardList GetRewards(bool isWin) override;
    void GetResult(ResultPage* resultPage, bool isWin) override;
    ArmySetupSourceKind Kind() const override { return ArmySetupSourceKind::Arena; }

    // Returns the last enemy hero to the pool, then places the opponent's (none: no enemy hero).
    void SetupHero();

    void OnInitialized(ArenaOnlineManager* initialized) override;
    void OnDisposed(ArenaOnlineManager* disposed) override;

  private:
    ArenaOnlineManager* Service() const;
    // Takes the auto-cast off the last enemy hero's copy, so the pooled copy comes back as it went.
    void DropAutoLaunch();
    void ReturnHero();

    engine::Ref<AutoLaunchHeroAbility> autoLaunch;
};

}  // namespace Tovarin
