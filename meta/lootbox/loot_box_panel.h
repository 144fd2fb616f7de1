#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

class LootBox;

// The box panel shared by the box buttons: the wait of one box, a video that takes an hour off it and
// the gem price of opening it at once.
class LootBoxPanel : public engine::Behaviour {
  public:
    static constexpr const char* kSkipPlacement = "skipLootBoxTime";

    // ---- editor values ----
    engine::Ref<LootBox> targetBox;
    engine::Ref<engine::Text> lootBoxName;
    engine::Ref<engine::Text> timeLeft;
    engine::Ref<engine::Text> openButtonText;
    engine::Ref<engine::Text> rewardHourText;
    engine::Ref<engine::Image> lootBoxIcon;
    engine::Ref<engine::Button> rewardSkipButton;
    engine::Ref<engine::Button> buySkipButton;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::Text> skipPrice;
    int skipLeft = 0;
    int skipPossibleCount = 0;
    // Set by the scene: the ad facade is built above this layer. Without it the video button does nothing.
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;

    void Setup(LootBox* box);
    void UpdateStatus();
    void UpdateText();
    // The video button's action: a rewarded video whose reward takes an hour off the shown box.
    void RequestSkipVideo();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Listen(bool on);
    void Unsubscribe();

    bool listening = false;
    engine::Ref<LootBox> subscribedBox;
    engine::Ref<CloudTimeManager> listenedClock;
};

}  // namespace Tovarin
