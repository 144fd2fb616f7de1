#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/units/interface_ref.h"
#include "meta/vip/i_vip_road_cell.h"
#include "shell/ads/i_rewarded_video.h"

namespace Tovarin {

// The VIP-road unlock of the trophy road: five paid rewarded videos, from any screen, open it for good.
// The count is the bridge's stored "vipnum".
class UnLockVip : public engine::Behaviour {
  public:
    static constexpr const char* kVipNumKey = "vipnum";
    static constexpr int kVideosNeeded = 5;
    static constexpr const char* kShownLog = "显示";

    // " 观看" + n + "/5次即可广告解锁进阶之路"
    static std::string UnlockText(int count);
    static int VideoCount();

    // ---- editor values ----
    engine::Ref<engine::Text> desTest;
    engine::Ref<engine::Button> button;
    std::vector<UnitFramework::InterfaceRef<IVipRoadCell>> viewList;
    // Set by the scene: the bridge's rewarded videos.
    UnitFramework::InterfaceRef<IRewardedVideo> rewardedVideo;

    void GetReward();
    // Refreshes the text and the registered cells.
    void ResetPanel();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowText();
    void RefreshCells();
    void OnReward();
};

}  // namespace Tovarin
