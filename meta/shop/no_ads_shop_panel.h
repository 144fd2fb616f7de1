#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/shop/i_no_ads_offer.h"

namespace Tovarin::UI {

// The shop page's no-ads entry: its button buys through the live no-ads offer it heard of.
class NoAdsShopPanel : public LifetimeManagement::LifetimeBehaviour,
                       public LifetimeManagement::ILifetimePerceiver<INoAdsOffer> {
  public:
    // ---- editor values (not driven by code) ----
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> boughtPlacer;
    engine::Ref<engine::Button> buyButton;

    void BuyNoAds();
    INoAdsOffer* Offer() const { return offer.get(); }

    void OnInitialized(INoAdsOffer* initialized) override;
    void OnDisposed(INoAdsOffer* disposed) override;

  protected:
    void Initialize() override;

  private:
    UnitFramework::InterfaceRef<INoAdsOffer> offer;
    bool wired = false;
};

}  // namespace Tovarin::UI
