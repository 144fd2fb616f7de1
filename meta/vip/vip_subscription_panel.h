#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/localization/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/vip/inapp.h"
#include "meta/vip/vip_subscription.h"

namespace Tovarin {

// A text localized from a key with named parameters; setting a parameter rewrites the text.
class VIPLocalizedText : public engine::Behaviour {
  public:
    std::string key;
    engine::Ref<engine::Text> text;
    engine::LocalizationParameters parameters;

    void SetParameter(const std::string& name, const std::string& value);
};

// One plan's button on the VIP page.
class VIPSubscriptionButton : public engine::Behaviour {
  public:
    SubscriptionPtr subscription;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> button;
    engine::Event<VIPSubscriptionButton*> Clicked;

  protected:
    void Awake() override;
};

// The description of one plan: its period and price in the texts, and a subscribe button that only
// closes the panel (the game sells no plan).
class VIPSubscriptionDescriptionPanel : public engine::Behaviour {
  public:
    static constexpr const char* kTimePeriodParameter = "SUBSCRIPTION_TIME_PERIOD";
    static constexpr const char* kPeriodParameter = "SUBSCRIPTION_PERIOD";
    static constexpr const char* kPriceParameter = "SUBSCRIPTION_PRICE";
    static constexpr const char* kStoreParameter = "STORE";
    static constexpr const char* kStore = "Google Play";

    std::vector<engine::Ref<VIPLocalizedText>> localizes;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> priceInfoText;
    SubscriptionPtr targetSubscription;
    engine::Ref<engine::Button> iapButton;

    // The localized period with "неделя" put in the accusative.
    static std::string PeriodText(const Subscription& plan);
    void Open();
    void Close();

  protected:
    void Awake() override;
    void OnEnable() override;
};

// The VIP page: the plans to subscribe to, or for a VIP the plans that are subscribed.
class VIPSubscriptionPanel : public LifetimeManagement::LifetimeBehaviour,
                             public LifetimeManagement::ILifetimePerceiver<VIPSubscription> {
  public:
    engine::Ref<engine::GameObject> subscribedObject;
    engine::Ref<engine::GameObject> subscribeObject;
    engine::Ref<VIPSubscriptionDescriptionPanel> descriptionPanel;
    std::vector<engine::Ref<VIPSubscriptionButton>> subscriptionButtons;
    std::vector<engine::Ref<VIPSubscriptionButton>> subscriptionPlans;

    VIPSubscription* subscription() const { return vip.get(); }

    void OnInitialized(VIPSubscription* initialized) override;
    void OnDisposed(VIPSubscription* disposed) override;

  protected:
    void Initialize() override;

  private:
    void OnChanged(IVipSubscription* changed);
    void OnPlanClicked(VIPSubscriptionButton* button);

    engine::Ref<VIPSubscription> vip;
    bool wired = false;
};

// The shop's VIP tile: "subscribed" for a VIP, the offer otherwise.
class VIPSubscriptionShopPanel : public LifetimeManagement::LifetimeBehaviour,
                                 public LifetimeManagement::ILifetimePerceiver<VIPSubscription> {
  public:
    engine::Ref<engine::GameObject> subscribeObject;
    engine::Ref<engine::GameObject> subscribedObject;

    VIPSubscription* subscription() const { return vip.get(); }

    void OnInitialized(VIPSubscription* initialized) override;
    void OnDisposed(VIPSubscription* disposed) override;

  private:
    void OnChanged(IVipSubscription* changed);

    engine::Ref<VIPSubscription> vip;
};

}  // namespace Tovarin
