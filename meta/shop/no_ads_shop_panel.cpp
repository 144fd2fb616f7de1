/*
 * Passes a button press on to the no-ads offer announced last, and does nothing while there is
 * none.
 */
#include "meta/shop/no_ads_shop_panel.h"

namespace Tovarin::UI {

void NoAdsShopPanel::Initialize() {
    LifetimeBehaviour::Initialize();
    // Keeps the click from being added twice if Initialize runs again; without a button it stays
    // false.
    if (wired) return;
    if (engine::Button* button = buyButton.get()) {
        wired = true;
        button->onClick.Add(
            [self = engine::Ref<NoAdsShopPanel>(this)] {
                if (NoAdsShopPanel* panel = self.get()) panel->BuyNoAds();
            },
            this);
    }
}

void NoAdsShopPanel::BuyNoAds() {
    if (INoAdsOffer* target = offer.get()) target->BuyNoAds();
}

void NoAdsShopPanel::OnInitialized(INoAdsOffer* initialized) {
    offer = initialized;
}

void NoAdsShopPanel::OnDisposed(INoAdsOffer* disposed) {
    // Disposal of an older offer leaves a newer one in place.
    if (offer.Is(disposed)) offer = UnitFramework::InterfaceRef<INoAdsOffer>();
}

}  // namespace Tovarin::UI
