#include "scenes/main_vip.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/no_ads_shop_panel.h"
#include "meta/shop/shop_manager.h"
#include "meta/vip/master_button.h"
#include "meta/vip/no_ads_button.h"
#include "meta/vip/no_ads_popup.h"
#include "meta/vip/restore_purchases_button.h"
#include "meta/vip/un_lock_vip.h"
#include "meta/vip/vip_content.h"
#include "meta/vip/vip_daily_bonus.h"
#include "meta/vip/vip_daily_bonus_panel.h"
#include "meta/vip/vip_subscription.h"
#include "meta/vip/vip_subscription_panel.h"
#include "meta/wallet/receive_coins_view.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_looks.h"
#include "scenes/main_publisher.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop_tiles.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// A page of the main graph carrying the given panel type, inactive until its screen opens it.
template <class Panel>
Panel* AddPanelPage(MainScreens& screens, const std::string& name) {
    engine::GameObject* object = UiObject(name, screens.root);
    object->SetActive(false);
    auto* panel = object->AddComponent<Panel>();
    screens.controller->AddState(name, {engine::Ref<UIPanel>(panel)});
    return panel;
}

VIPSubscription* BuildUnit(const VipContent& content) {
    engine::GameObject* object = engine::GameObject::Create("VIPSubscription");
    object->SetActive(false);
    auto* vip = object->AddComponent<VIPSubscription>();
    vip->subscriptions = content.MakePlans();
    engine::GameObject::Create("VIPDailyBonus", object)->AddComponent<VIPDailyBonus>();
    object->SetActive(true);
    return vip;
}

void BuildVipPage(MainScreens& screens, VIPSubscription& vip) {
    UIPanel* page = AddPage(screens, kVipPage);
    engine::GameObject* object = &page->gameObject();
    auto* panel = object->AddComponent<VIPSubscriptionPanel>();
    engine::GameObject* subscribe = UiObject("Subscribe", object);
    engine::GameObject* subscribed = UiObject("Subscribed", object);
    panel->subscribeObject = subscribe;
    panel->subscribedObject = subscribed;

    engine::GameObject* description = UiObject("Description", object);
    description->SetActive(false);
    auto* describe = description->AddComponent<VIPSubscriptionDescriptionPanel>();
    auto* text = description->AddComponent<VIPLocalizedText>();
    text->key = "VIP_Description";
    text->text = MakeText("DescriptionText", description);
    describe->localizes.push_back(text);
    describe->descriptionText = text->text;
    describe->priceInfoText = MakeText("PriceInfo", description);
    engine::Button* iap = MakeButton("SubscribeButton", description, "Subscribe");
    describe->iapButton = iap;
    MakePanelButton(*iap, "");
    panel->descriptionPanel = describe;

    for (const SubscriptionPtr& plan : vip.subscriptions) {
        for (engine::GameObject* list : {subscribe, subscribed}) {
            engine::Button* button = MakeButton("Plan_" + plan->ID(), list, plan->localizedNameKey);
            auto* planButton = button->gameObject().AddComponent<VIPSubscriptionButton>();
            planButton->subscription = plan;
            planButton->button = button;
            planButton->priceText = MakeText("Price", &button->gameObject());
            MakePanelButton(*button, "");
            if (list == subscribe)
                panel->subscriptionButtons.push_back(planButton);
            else
                panel->subscriptionPlans.push_back(planButton);
        }
    }

    // The VIP road's unlock, paid with rewarded videos.
    engine::GameObject* road = UiObject(kVipRoadUnlock, object);
    auto* unlock = road->AddComponent<UnLockVip>();
    unlock->desTest = MakeText("UnlockText", road);
    engine::Button* watch = MakeButton(kVipRoadUnlockButton, road, "Watch");
    unlock->button = watch;
    unlock->rewardedVideo = RewardedVideo();
    MakePanelButton(*watch, "");

    MakePanelButton(*MakeButton(MainScreens::kBackButton, object, "Back"), "Back");
    MakePanelButton(*MakeButton(kVipButton, &screens.homePage->gameObject(), "VIP"), kVipPage);
}

void BuildBonusPanel(MainScreens& screens) {
    auto* panel = AddPanelPage<VIPDailyBonusPanel>(screens, kVipBonusPage);
    engine::GameObject* object = &panel->gameObject();
    panel->rewardsObject = UiObject("Rewards", object);
    panel->noRewardsObject = UiObject("NoRewards", object);
    panel->refreshTimeText = MakeText("RefreshTime", object);
    engine::Button* claim = MakeButton(kVipClaimButton, object, "Claim");
    panel->claimButton = claim;
    panel->receiveCoinsView = ReceiveCoinsView::Instance();
    // The panel claims and closes itself; the screens then go back home.
    MakePanelButton(*claim, "");
    panel->Closed.Add(
        [controller = engine::Ref<UIStateController>(screens.controller)](UIPanel*) {
            UIStateController* screens = controller.get();
            UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
            if (state && state->name == kVipBonusPage) screens->SetTrigger("Back");
        },
        panel);
    MakePanelButton(*MakeButton(MainScreens::kBackButton, object, "Back"), "Back");

    engine::GameObject* home = &screens.homePage->gameObject();
    engine::Button* open = MakeButton(kVipBonusButton, home, "VIP bonus");
    open->gameObject().SetActive(false);
    auto* button = open->gameObject().AddComponent<VIPDailyBonusButton>();
    engine::GameObject* notifier = UiObject("Notifier", &open->gameObject());
    notifier->SetActive(false);
    button->notifier = notifier;
    MakePanelButton(*open, kVipBonusPage);
}

void BuildNoAds(MainScreens& screens, const VipContent& content, const BundleInfoPtr& bundle) {
    auto* page = AddPanelPage<UIPanel>(screens, kNoAdsPage);
    engine::GameObject* object = &page->gameObject();
    auto* popup = object->AddComponent<NoAdsPopup>();
    popup->noAdsInapp = content.noAdsInapp;
    popup->bundle = bundle;
    popup->rewardedVideo = RewardedVideo();
    if (AdsFacade* facade = engine::FindObjectOfType<AdsFacade>(true)) popup->interstitials = facade;
    engine::Button* buy = MakeButton(kNoAdsBuyButton, object, "No ads");
    popup->priceText = MakeText("Price", &buy->gameObject());
    MakePanelButton(*buy, "Back", [offer = engine::Ref<NoAdsPopup>(popup)] {
        if (NoAdsPopup* target = offer.get()) target->BuyNoAds();
    });
    engine::Button* restore = MakeButton(kRestorePurchasesButton, object, "Restore");
    restore->gameObject().AddComponent<RestorePurchasesButton>()->button = restore;
    MakePanelButton(*restore, "");
    MakePanelButton(*MakeButton(MainScreens::kBackButton, object, "Back"), "Back");

    // The home page's toggle, shown from the configured level on while no-ads is not owned.
    engine::GameObject* entry = UiObject("NoAdsEntry", &screens.homePage->gameObject());
    entry->SetActive(false);
    auto* toggle = entry->AddComponent<NoAdsButton>();
    toggle->bundle = bundle;
    engine::Button* open = MakeButton(kNoAdsButton, entry, "No ads");
    open->gameObject().SetActive(false);
    toggle->toggleObject = &open->gameObject();
    MakePanelButton(*open, kNoAdsPage);
    entry->SetActive(true);
}

// The strip under a master tile's row: what the videos bring so far, and the button that plays one.
constexpr float kOfferHeight = 110.0f;

engine::Image* TilePlate(engine::GameObject& object) {
    auto* plate = object.AddComponent<engine::Image>();
    plate->set_color(Looks::kPlate);
    plate->raycastTarget = false;
    return plate;
}

// The no-ads entry: its button in the middle, naming the offer over its price.
void LayOutNoAdsEntry(engine::GameObject& entry, engine::Button& buy, engine::Text& price) {
    TilePlate(entry);
    Pin(buy.gameObject(), engine::Vector2(0.5f, 0.5f), engine::Vector2(0, 0), engine::Vector2(360, 150));
    if (engine::GameObject* label = buy.gameObject().GetChild(0))
        if (auto* text = label->GetComponent<engine::Text>()) {
            StyleText(*text, Looks::kLabelSize, Looks::kLabel, engine::TextAnchor::UpperCenter, true);
            Stretch(*label, 12);
        }
    StyleText(price, Looks::kTextSize, Looks::kGold, engine::TextAnchor::LowerCenter, true);
    Stretch(price.gameObject(), 12);
}

// A master tile: the bundle's row as on every tile, the video strip along its bottom.
void LayOutMasterOffer(engine::GameObject& tile, engine::GameObject& holder, engine::Button& watch,
                       engine::Text& adText) {
    engine::RectTransform::Ensure(tile)->set_sizeDelta(
        engine::Vector2(ShopTiles::kTileWidth, ShopTiles::kTileHeight + kOfferHeight));
    if (auto* row = tile.GetComponent<engine::HorizontalLayoutGroup>())
        row->padding.bottom = static_cast<int>(kOfferHeight);
    holder.AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    Pin(holder, engine::Vector2(0.5f, 0), engine::Vector2(0, 8),
        engine::Vector2(ShopTiles::kTileWidth - 40, kOfferHeight - 16));
    constexpr float kWatchWidth = 260.0f;
    Pin(watch.gameObject(), engine::Vector2(1, 0.5f), engine::Vector2(0, 0),
        engine::Vector2(kWatchWidth, kOfferHeight - 16));
    StyleText(adText, Looks::kTextSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Pin(adText.gameObject(), engine::Vector2(0, 0.5f), engine::Vector2(0, 0),
        engine::Vector2(ShopTiles::kTileWidth - 40 - kWatchWidth - ShopTiles::kGap, kOfferHeight - 16));
}

void BuildShopEntries(const VipContent& content) {
    ShopManager* shop = ShopManager::Instance();
    engine::RectTransform* list = shop ? shop->contentGroup.get() : nullptr;
    if (!list) return;
    // A column in the shop's list: the no-ads entry beside the VIP tile, the master tile under them.
    engine::GameObject* section = UiObject("AdOffers", &list->gameObject());
    auto* column = section->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = ShopTiles::kListSpacing;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    engine::RectTransform::Ensure(*section)->set_sizeDelta(
        engine::Vector2(ShopTiles::kTileWidth, ShopTiles::kTileHeight));
    engine::GameObject* offers = Row("AdOffersRow", section);
    const engine::Vector2 half((ShopTiles::kTileWidth - ShopTiles::kListSpacing) / 2, ShopTiles::kTileHeight);

    engine::GameObject* entry = UiObject("NoAdsShopPanel", offers);
    entry->SetActive(false);
    RowSize(*entry, half);
    auto* panel = entry->AddComponent<UI::NoAdsShopPanel>();
    engine::Button* buy = MakeButton(kNoAdsShopBuyButton, entry, "No ads");
    panel->buyButton = buy;
    panel->priceText = MakeText("Price", &buy->gameObject(), NoAdsPopup::kPriceText);
    panel->boughtPlacer = UiObject("Bought", entry);
    Stretch(*panel->boughtPlacer);
    LayOutNoAdsEntry(*entry, *buy, *panel->priceText);
    MakePanelButton(*buy, "");
    entry->SetActive(true);

    engine::GameObject* vipTile = UiObject("VipShopTile", offers);
    vipTile->SetActive(false);
    RowSize(*vipTile, half);
    TilePlate(*vipTile);
    engine::Text* name = MakeText("Name", vipTile, "VIP");
    StyleText(*name, 48, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
    Stretch(name->gameObject(), 12);
    auto* tile = vipTile->AddComponent<VIPSubscriptionShopPanel>();
    tile->subscribeObject = UiObject("Subscribe", vipTile);
    tile->subscribedObject = UiObject("Subscribed", vipTile);
    for (engine::GameObject* state : {tile->subscribeObject.get(), tile->subscribedObject.get()})
        Stretch(*state);
    vipTile->SetActive(true);

    BundlesManager* bundles = BundlesManager::Instance();
    BundleInfoPtr master = bundles ? bundles->Find(content.masterBundle) : nullptr;
    if (!master) return;
    engine::GameObject* tileObject = shop->bundleInfoTemplate.Instantiate(&section->transform());
    auto* info = tileObject ? tileObject->GetComponent<BundleInfoUI>() : nullptr;
    if (!info) return;
    info->Setup(master, false);
    engine::GameObject* holder = UiObject("MasterOffer", tileObject);
    holder->SetActive(false);
    auto* masterButton = holder->AddComponent<MasterButton>();
    engine::Button* watch = MakeButton(kMasterButton, holder, "Watch");
    masterButton->button = watch;
    masterButton->TextAd = MakeText("TextAd", holder);
    masterButton->bundle = info;
    LayOutMasterOffer(*tileObject, *holder, *watch, *masterButton->TextAd);
    MakePanelButton(*watch, "");
    holder->SetActive(true);
    engine::RectTransform::Ensure(*section)->set_sizeDelta(engine::Vector2(
        ShopTiles::kTileWidth, 2 * ShopTiles::kTileHeight + kOfferHeight + ShopTiles::kListSpacing));
}

}  // namespace

void BuildVip(MainScreens& screens, const VipContent& content) {
    VIPSubscription* vip = BuildUnit(content);
    if (!screens.root || !screens.controller || !screens.homePage) return;
    BundlesManager* bundles = BundlesManager::Instance();
    BundleInfoPtr noAds = bundles ? bundles->Find(content.noAdsBundle) : nullptr;
    BuildVipPage(screens, *vip);
    BuildBonusPanel(screens);
    BuildNoAds(screens, content, noAds);
    BuildShopEntries(content);
}

}  // namespace Tovarin::Scenes
