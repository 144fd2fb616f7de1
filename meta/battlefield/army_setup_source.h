#pragma once

#include "battle/army/team_character.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/reward.h"

namespace Tovarin {

class ResultPage;

// Which game mode a source is; the battlefield's buttons pick their screen and page by it.
enum class ArmySetupSourceKind {
    Other,
    Campaign,
    Arena,
    Missions,
};

// A game mode that decides the enemy army and the rewards of a battle. The battle manager holds the
// current one.
class ArmySetupSource : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    // The scenery of this mode, shown while the source is current.
    engine::Ref<engine::GameObject> location;

    // Fills all 49 cells of that team's field for the coming battle (ArmyCell::Setup, save false). Runs at
    // every source change and every reset, so it rebuilds from scratch each time.
    virtual void SetupArmy(TeamCharacter* army) = 0;
    // The source became current.
    virtual void OnActivated() {}
    // The source stopped being current.
    virtual void OnDeactivated() {}
    // The rewards of the finished battle.
    virtual RewardList GetRewards(bool isWin) = 0;
    // Shows the rewards on the page (one view per shown reward, from the page's rewardTemplate under
    // rewardsContainer, added to rewardObjects), calls ResultPage::GiveRewards with them, then runs the
    // mode's own after-battle step.
    virtual void GetResult(ResultPage* resultPage, bool isWin) = 0;

    // The mode this source is; Other unless a mode says so.
    virtual ArmySetupSourceKind Kind() const { return ArmySetupSourceKind::Other; }
};

}  // namespace Tovarin
