#pragma once

#include <string>
#include <tuple>

#include "engine/json/json_record.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/shop/bundle_info.h"
#include "meta/shop/i_no_ads_offer.h"
#include "meta/vip/inapp.h"
#include "shell/ads/i_interstitial_reports.h"
#include "shell/ads/i_rewarded_video.h"
#include "shell/save/save_manager.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// The stored record of the no-ads offer ("NoAds.json").
struct NoAdsSaveData {
    // An interstitial was reported at least once while no-ads was not owned.
    bool hasShown = false;
    static constexpr auto fields = std::make_tuple(engine::Field("hasShown", &NoAdsSaveData::hasShown));
};

// The no-ads offer, paid with one rewarded video. Once no-ads is owned it holds an ad locker on the game
// state controller for the life of the scene; the locker is taken when the offer initializes, so a
// purchase stops the after-battle interstitial from the next start of the main scene on.
class NoAdsPopup : public LifetimeManagement::LifetimeBehaviour,
                   public IInitializableUI,
                   public virtual INoAdsOffer,
                   public SaveManager::ISavable<NoAdsSaveData> {
  public:
    static constexpr const char* kSaveName = "NoAds";
    static constexpr const char* kPriceText = "广告获取";

    // ---- editor values ----
    Inapp noAdsInapp;
    engine::Ref<engine::Text> priceText;
    NoAdsSaveData saveData;
    BundleInfoPtr bundle;
    // Set by the scene: the bridge's rewarded videos and the ad facade's interstitial reports.
    UnitFramework::InterfaceRef<IRewardedVideo> rewardedVideo;
    UnitFramework::InterfaceRef<IInterstitialReports> interstitials;

    // The shop's purchase counter of the no-ads bundle is not 0.
    bool IsNoAdsOwned() const;
    void BuyNoAds() override;
    void ShowPopup() {}

    // ---- save contract ----
    std::string GetSaveName() override { return kSaveName; }
    NoAdsSaveData Save() override { return saveData; }
    void Load(NoAdsSaveData data) override { saveData = data; }

    void OnShowInterstitial(bool shown);

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;

  private:
    void OnVideoWatched();

    UnitFramework::InterfaceRef<IInterstitialReports> followed;
};

}  // namespace Tovarin
