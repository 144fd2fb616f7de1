#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info_ui.h"

namespace Tovarin {

// A shop button that buys its tile's bundle; the bundle's own price and currency decide what happens.
class MasterButton : public engine::Behaviour {
  public:
    static constexpr const char* kRewardNumKey = "RewardNum";

    // "观看" + n + "/5次广告即可领取"
    static std::string AdText(int count);

    // ---- editor values ----
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> TextAd;
    engine::Ref<BundleInfoUI> bundle;

    void BuyBundle();

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tovarin
