#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"
#include "meta/shop/bundle_info.h"

namespace Tovarin {

class BagAbility;
class BundleInfoUI;
class FastBuyCurrencyWindow;
class IRewardedVideo;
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

    // ---- the shop page (shop_page.cpp) ----
  public:
    // Top-bar buttons: they open the coin and the gem section.
    engine::Ref<engine::Button> addCoinsButton;
    engine::Ref<engine::Button> addGemsButton;
    engine::Ref<engine::Behaviour> targetOffersWindow;
    engine::Ref<FastBuyCurrencyWindow> fastBuyCurrencyWindow;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentGroup;
    engine::Ref<engine::Transform> bundleTitle;
    engine::Ref<engine::Transform> troopsTitle;
    engine::Ref<engine::Transform> tresureTitle;
    engine::Ref<engine::Transform> hardTitle;
    engine::Ref<engine::Transform> softTitle;
    engine::Template bundleInfoTemplate;
    engine::Template bundleInfoTemplateIcon;
    std::vector<BundleInfoPtr> bundles;
    std::vector<BundleInfoPtr> troopsRecruit;
    std::vector<BundleInfoPtr> tresure;
    std::vector<BundleInfoPtr> hardCoins;
    std::vector<BundleInfoPtr> softCoins;
    engine::Ref<engine::RectTransform> hardContainer;
    engine::Ref<engine::RectTransform> softContainer;
    engine::Template productInfoTemplate;
    engine::Ref<engine::GameObject> buttonFirstPurchase;
    engine::Ref<engine::GameObject> subscriptionButton;
    // Every tile under the content's parent, collected once the tiles are built.
    std::vector<engine::Ref<BundleInfoUI>> allBundlesUI;
    // The tooltip, its text and the marker moved to the pressed info button.
    engine::Ref<engine::GameObject> bundleUIinfo;
    engine::Ref<engine::Text> bundleUIinfoText;
    engine::Ref<engine::Transform> aim;
    // Set by the scene: the tiles' rewarded videos.
    UnitFramework::InterfaceRef<IRewardedVideo> rewardedVideo;

    void ShowBundleInfo(BundleInfoUI& infoUI, engine::Button& button);
    void CloseBundleInfo();
    // Scrolls the page to `target` within a second and makes it pulse (and `targetImage` flash).
    engine::Routine WainForOpen(engine::Ref<engine::RectTransform> target,
                                engine::Ref<engine::Image> targetImage, bool delay);
    // Opens the page at the coin (Soft) or gem section.
    void ShowCurrencyBundles(CurrencyType type);
    // The tooltip text of a bundle: its troop types by rarity.
    static std::string BundleInfoText(const BundleInfo& bundle);

  protected:
    void Initialize() override;

  private:
    engine::Routine SetupShop();
    // Scrolls to a section once the page shows, through the shortage window's scroll when there is one.
    engine::Routine OpenSection(engine::Ref<engine::RectTransform> target);
    void AddTile(const engine::Template& tile, engine::Transform& parent, const BundleInfoPtr& bundle,
                 size_t sibling);
    bool pageBuilt_ = false;
};

}  // namespace Tovarin
