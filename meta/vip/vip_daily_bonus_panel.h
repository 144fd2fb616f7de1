#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "meta/vip/vip_daily_bonus.h"
#include "meta/vip/vip_subscription.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

class BagAbility;

// The claim panel of the VIP daily bonus, with the countdown to the next one. Set up with the screens, so
// it follows the bonus while hidden.
class VIPDailyBonusPanel : public UIPanel, public LifetimeManagement::ILifetimePerceiver<VIPDailyBonus> {
  public:
    static constexpr const char* kCountdownFormat = "{0}: {1:00}:{2:00}:{3:00}";
    static constexpr const char* kCountdownKey = "Arena_Refresh_In_Time";

    // ---- editor values ----
    engine::Ref<engine::GameObject> noRewardsObject;
    engine::Ref<engine::GameObject> rewardsObject;
    engine::Ref<engine::Text> refreshTimeText;
    engine::Ref<engine::Button> claimButton;
    // Set by the scene: the coin flight of a claim; none: the claim pays without it.
    UnitFramework::InterfaceRef<IReceiveCoinsView> receiveCoinsView;

    VIPDailyBonus* subscriptionBonus() const { return bonus.get(); }

    // Pays the bonus into the wallet when there is one, then closes the panel either way.
    void Claim();
    // The countdown text for a span.
    static std::string CountdownText(engine::TimeSpan delta);

    void OnInitialized(VIPDailyBonus* initialized) override;
    void OnDisposed(VIPDailyBonus* disposed) override;

  protected:
    void Initialize() override;
    void Update() override;

  private:
    void OnStatusChanged(VIPDailyBonus* changed);
    static BagAbility* Wallet();

    engine::Ref<VIPDailyBonus> bonus;
    bool wired = false;
};

// The home page's VIP bonus button: shown for a VIP player, its notifier while a bonus waits.
class VIPDailyBonusButton : public LifetimeManagement::LifetimeBehaviour,
                            public IInitializableUI,
                            public LifetimeManagement::ILifetimePerceiver<VIPDailyBonus> {
  public:
    // ---- editor values ----
    engine::Ref<engine::GameObject> notifier;

    VIPDailyBonus* dailyBonus() const { return bonus.get(); }

    void OnInitialized(VIPDailyBonus* initialized) override;
    void OnDisposed(VIPDailyBonus* disposed) override;

  protected:
    void InitializeUI() override;

  private:
    void OnStatusChanged(VIPDailyBonus* changed);
    void OnSubscribed();

    engine::Ref<VIPDailyBonus> bonus;
    engine::Ref<VIPSubscription> subscription;
};

}  // namespace Tovarin
