#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

class BagAbility;
class CardsManager;
class NewCardsWindow;
class NotEnoughtCurrencyWindow;
class ResultPage;

// The single entry through which every bundle is bought: coins and gems from the wallet, a rewarded
// video for ad-paid bundles. On success the products are granted in order, the purchase counter is
// raised, onBuy runs and the card window shows what was bought.
class ShopManager : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kShopPage = "ShopPage";
    static constexpr const char* kNewCardTrigger = "GameTroopsNewCard";
    static constexpr const char* kSoftAdPlacement = "softad";
    static constexpr const char* kTripleRewardPlacement = "tripleResultReward";

    // The manager in the loaded scenes, found by type and kept for the current game.
    static ShopManager* Instance();

    // ---- editor values ----
    engine::Ref<NotEnoughtCurrencyWindow> notEnoughtCurrency;
    // What a watched video grants, whichever ad-paid bundle was pressed.
    BundleInfoPtr adsRewardBundle;
    BundleInfoPtr firstPurchaseBundle;
    SquadInfoPtr firstHeroReward;
    // Set by the scene: the publisher's ad facade, the reward window and the result page.
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;
    engine::Ref<NewCardsWindow> newCardsWindow;
    engine::Ref<ResultPage> resultPage;

    // Buys one bundle (`onBought` is not used). A bundle that has reached its limit is refused before
    // anything is charged or a video is asked for; a shortage opens the shortage window; Real does nothing.
    void BuyProduct(const BundleInfoPtr& product, std::function<void()> onBought = {});
    // Grants one product.
    void GetProduct(const ShopProduct& product);
    // Fires "GameTroopsNewCard" and fills the card window with the bundle.
    void OpenRewardWindow(const BundleInfo& info);
    // A watched video of an ad-paid bundle: the first product of adsRewardBundle, unless it is sold out.
    void OnSuccessAdsReward(std::string_view result = {});
    bool IsNonConsumableBought(const BundleInfo& info) const;
    // The result page's "triple the coins" offer.
    void GetTripleReward();
    void OnSuccessTripleReward();
    // How much more a larger pack gives than the base pack's rate, in percent.
    static float GetBonusPercentage(float startPrice, float startValue, float targetPrice, float targetValue);
    // The bundles selling hero cards whose rarity range holds the hero's, Soft first, then Hard, Real,
    // AdsReward (stable).
    std::vector<BundleInfoPtr> FindNearestProduct(const SquadInfoPtr& squad) const;
    void RestorePurchases() {}
    void AddFirstPurchaseReward() {}

  private:
    BagAbility* Wallet() const;
    NotEnoughtCurrencyWindow* Shortage() const;
    // Every card product of the bundle has a type to draw.
    bool CanGrant(const BundleInfo& bundle) const;
    // Grants every product, stores the counter `bought` + 1, runs onBuy and shows the window.
    void Complete(BundleInfo& bundle, int bought);
};

}  // namespace Tovarin
