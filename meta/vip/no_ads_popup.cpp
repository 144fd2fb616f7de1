/*
 * Sells no-ads for one rewarded video: BuyNoAds shows the video, its callback reaches
 * OnVideoWatched, and that buys the bundle through the shop. While initialized it also listens to
 * interstitial reports and stores that one arrived while no-ads was not owned.
 */
#include "meta/vip/no_ads_popup.h"

#include "battle/flow/game_state_controller.h"
#include "meta/shop/shop_manager.h"

namespace Tovarin {

void NoAdsPopup::InitializeUI() {
    // Set up with the screens, so the offer holds its locker while it is hidden.
    if (!IsLifetimeInitialized()) Pick();
}

void NoAdsPopup::OnEnable() {
    LifetimeBehaviour::OnEnable();
    if (engine::Text* text = priceText.get()) text->set_text(kPriceText);
}

void NoAdsPopup::Initialize() {
    LifetimeBehaviour::Initialize();
    // Loaded before the handler is added, so a report is checked against the stored hasShown
    // rather than the initial one.
    SaveManager::Load(*this);
    if (IInterstitialReports* reports = interstitials.get()) {
        followed = reports;
        reports->AddInterstitialHandler(this, [self = engine::Ref<NoAdsPopup>(this)](bool shown) {
            if (NoAdsPopup* popup = self.get()) popup->OnShowInterstitial(shown);
        });
    }
    if (IsNoAdsOwned())
        if (GameStateController* controller = GameStateController::Instance()) controller->AddAdLocker(this);
}

void NoAdsPopup::Dispose() {
    // Removes from followed, the source the handler was added to, so a later change of
    // interstitials cannot leave the handler behind.
    if (IInterstitialReports* reports = followed.get()) reports->RemoveInterstitialHandler(this);
    followed = UnitFramework::InterfaceRef<IInterstitialReports>();
    LifetimeBehaviour::Dispose();
}

bool NoAdsPopup::IsNoAdsOwned() const {
    if (!bundle) return false;
    if (ShopManager* shop = ShopManager::Instance()) return shop->IsNonConsumableBought(*bundle);
    return bundle->BoughtCount() != 0;
}

void NoAdsPopup::OnShowInterstitial(bool) {
    // Further reports stop here once hasShown is set, so they cause no more saves.
    if (saveData.hasShown || IsNoAdsOwned()) return;
    saveData.hasShown = true;
    SaveManager::Save(*this);
}

void NoAdsPopup::BuyNoAds() {
    IRewardedVideo* video = rewardedVideo.get();
    if (!video) return;
    video->ShowReward("", [self = engine::Ref<NoAdsPopup>(this)] {
        if (NoAdsPopup* popup = self.get()) popup->OnVideoWatched();
    });
}

void NoAdsPopup::OnVideoWatched() {
    if (ShopManager* shop = ShopManager::Instance()) shop->BuyProduct(bundle);
}

}  // namespace Tovarin
