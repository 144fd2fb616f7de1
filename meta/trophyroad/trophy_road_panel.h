#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/trophyroad/trophy_road_controller.h"
#include "meta/vip/i_vip_road_cell.h"
#include "meta/vip/un_lock_vip.h"
#include "meta/vip/vip_subscription.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// One reward cell of a road row: the first kind the reward pays, its claim button while claimable and
// the claimed mark. The VIP cell also needs five paid videos ("vipnum") before its button shows.
class TrophyRoadRewardView : public LifetimeManagement::LifetimeBehaviour,
                             public IVipRoadCell,
                             public LifetimeManagement::ILifetimePerceiver<VIPSubscription> {
  public:
    static constexpr int kVideosForVip = 4;

    // ---- editor values ----
    engine::Ref<engine::GameObject> claimedFlag;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;
    bool isVip = false;
    std::string troopsChestIcon;
    std::string heroChestIcon;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // ---- state ----
    engine::Ref<TrophyRoadReward> reward;

    // The cell's caption for a reward: "x" + the first amount above 0, or the hero's name + " x" + count.
    static std::string CountText(const TrophyRoadReward& reward);

    void SetReward(TrophyRoadReward* trophyRoadReward, bool vip);
    void Refresh() override;
    void OnClick();

    void OnInitialized(VIPSubscription* initialized) override;
    void OnDisposed(VIPSubscription*) override {}

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void OnClaimed(TrophyRoadReward*) { Refresh(); }
    void Unbind();
};

// One row of the road: the 1-based level number, a reached or unreached avatar, the bar toward the next
// level and the two reward cells. Re-read each time it is enabled.
class TrophyRoadLevelView : public engine::Behaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::Image> levelAvatar;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> xpProgress;
    std::string activeLevelSprite;
    std::string inactiveLevelSprite;
    engine::Ref<TrophyRoadRewardView> commonReward;
    engine::Ref<TrophyRoadRewardView> vipReward;
    engine::Ref<UnLockVip> unLockVip;

    // ---- state ----
    engine::Ref<TrophyRoadLevel> level;
    engine::Ref<TrophyRoadController> controller;

    void SetLevel(TrophyRoadLevel* roadLevel, TrophyRoadController* road);
    void Refresh();

  protected:
    void OnEnable() override;
};

// The road panel: one row per level, made once when the road is announced.
class TrophyRoadPanel : public LifetimeManagement::LifetimeBehaviour,
                        public IInitializableUI,
                        public LifetimeManagement::ILifetimePerceiver<TrophyRoadController> {
  public:
    // ---- editor values ----
    // One row: a TrophyRoadLevelView.
    engine::Template rowTemplate;
    engine::Ref<engine::Transform> rowsParent;
    engine::Ref<UnLockVip> unLockVip;

    // ---- state ----
    std::vector<engine::Ref<TrophyRoadLevelView>> levelViews;

    void OnInitialized(TrophyRoadController* initialized) override;
    void OnDisposed(TrophyRoadController*) override {}

  protected:
    void InitializeUI() override;
};

}  // namespace Tovarin
