#pragma once

#include <string>

#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "battle/team/i_vip_subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_active_ability.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

// Double game speed during a war, for VIP players. It is held off until VIP activates it; the choice is a
// stored setting, and the factor holds only while a war runs. For a player without VIP its button opens
// the panel that advertises VIP.
class SpeedUpAbility : public UnitFramework::Ability<TeamCharacter>,
                       public virtual UnitFramework::IActiveAbility,
                       public LifetimeManagement::ILifetimePerceiver<IVipSubscription>,
                       public LifetimeManagement::ILifetimePerceiver<WarManager> {
  public:
    static constexpr const char* kSpeedUpKey = "SpeedUpAbility";
    static constexpr float kFactor = 2;

    // ---- editor values ----
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    std::string on;
    std::string off;
    std::string disabled;
    engine::Ref<UIPanel> vipDescription;

    bool IsSpeedingUp() const;
    void SetSpeedingUp(bool value);

    // The button's click: the speed toggle for VIP, else the VIP panel.
    void OnClick();
    // The speed toggle; nothing without VIP.
    void ToggleAutoUseAbility();
    void ToggleVIPDescription();
    void RefreshView();
    void OnChanged(IVipSubscription* changed);

    void OnInitialized(IVipSubscription* initialized) override;
    void OnDisposed(IVipSubscription* disposed) override;
    void OnInitialized(WarManager* initialized) override;
    void OnDisposed(WarManager* disposed) override;

    IVipSubscription* Subscription() const;

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void OnStarted(WarManager* war);
    void OnEnded(WarManager* war);
    bool WarRunning() const;

    UnitFramework::InterfaceRef<IVipSubscription> subscription;
    engine::Ref<WarManager> warManager;
    engine::Ref<engine::Button> boundButton;
};

}  // namespace Tovarin
