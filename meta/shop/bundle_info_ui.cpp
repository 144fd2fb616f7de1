/*
 * Sets up a shop tile and carries a tap on it through to a purchase. A generated tile goes through
 * the two-argument Setup and pays as its index says; a placed one goes from Awake to SetupPlaced
 * and buys at once. Purchases from either kind pass through Buy, which hands the bundle to
 * ShopManager. Both kinds subscribe CheckCount to the bundle's onBuy, so a tile also reacts when
 * the same bundle is bought elsewhere.
 */
#include "meta/shop/bundle_info_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "meta/shop/product_info_ui.h"
#include "meta/shop/products_manager.h"
#include "meta/shop/shop_manager.h"
#include "shell/ads/i_rewarded_video.h"

namespace Tovarin {

namespace {

// Without a ProductsManager or an entry for the currency the name is empty, and SetIcon still
// assigns it, replacing the earlier sprite.
std::string CurrencyIconOf(CurrencyType type) {
    const ProductsManager* products = ProductsManager::Instance();
    const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
    return info ? info->icon : std::string();
}

void SetIcon(engine::Image* image, CurrencyType type) {
    if (image) image->sprite = CurrencyIconOf(type);
}

// Takes null, so optional editor references can be passed straight in. It switches the whole
// object, so setting a text or sprite later does not bring a hidden one back.
void Show(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// withMini is true just for the one-product form: there MiniCrystall gets the ad icon, while with
// several products it keeps its currency's icon.
bool IsAdIconBundle(const std::string& name, bool withMini) {
    return name == BundleInfoUI::kStarterPack || name == BundleInfoUI::kMasterPack ||
           (withMini && name == BundleInfoUI::kMiniCrystall);
}

}  // namespace

// Null both when there are no entries and when the first reference is empty, so callers have to
// check it.
ProductInfoUI* BundleInfoUI::FirstEntry() const {
    return productInfoUIs.empty() ? nullptr : productInfoUIs.front().get();
}

void BundleInfoUI::Listen(engine::Button* button, void (BundleInfoUI::*action)()) {
    if (!button) return;
    // The tile's action is the button's only listener: one tap, one purchase.
    button->onClick.Clear();
    button->onClick.Add(
        [self = engine::Ref<BundleInfoUI>(this), action] {
            if (BundleInfoUI* tile = self.get()) (tile->*action)();
        },
        this);
}

// Needs currentBundle, which both Setup overloads check first. Entries are appended in product
// order; without a shop, group or template none are added, and the tile is then set up without a
// first entry.
void BundleInfoUI::AddEntries(bool oneProduct) {
    ShopManager* shop = ShopManager::Instance();
    engine::GameObject* group = productsGroup.get();
    if (!shop || !group || !shop->productInfoTemplate) return;
    for (const ShopProduct& product : currentBundle->products) {
        engine::GameObject* entryObject = shop->productInfoTemplate.Instantiate(&group->transform());
        auto* entry = entryObject->GetComponent<ProductInfoUI>();
        if (!entry) continue;
        entry->Setup(product, oneProduct);
        productInfoUIs.emplace_back(entry);
    }
}

// Has to run before the tile wakes, since Awake is what acts on haveBundle. The buttons and the
// onBuy subscription are left to SetupPlaced.
void BundleInfoUI::Setup(const BundleInfoPtr& bundle) {
    haveBundle = true;
    currentBundle = bundle;
    if (bundle) AddEntries(bundle->products.size() == 1);
}

// Meant to run once per tile, as it appends entries and subscribes. The entries are made before
// FirstEntry is read, and CheckCount comes last, so a bundle already at its limit hides a finished
// tile.
void BundleInfoUI::Setup(const BundleInfoPtr& bundle, bool oneProduct) {
    currentBundle = bundle;
    if (!bundle) return;
    bundle->onBuy.Add<&BundleInfoUI::CheckCount>(this);
    AddEntries(oneProduct);

    std::string price;
    ProductInfoUI* first = FirstEntry();
    switch (bundle->currency) {
        case CurrencyType::Real:
            // A single product is sold through its own entry, so that entry's icon is hidden;
            // otherwise it is the tile's.
            Show(oneProduct && first ? first->currencyIcon.get() : currencyIcon.get(), false);
            engine::Log::Info(bundle->name + ": localizedPriceString = ");
            engine::Log::Info(engine::Format("{0}: bundle price float = {1}", bundle->name, bundlePrice));
            break;
        case CurrencyType::Hard:
        case CurrencyType::Soft:
            // A price of 4.99 is shown as 4, the amount charged, while bundlePrice keeps 4.99.
            price = std::to_string(bundle->ChargedPrice());
            bundlePrice = bundle->price;
            // Changes just the label; whether a video is really played depends on index.
            if (bundle->currency == CurrencyType::Soft && bundle->name == kMiniCrystall)
                price = kVideoPriceText;
            break;
        default:
            break;
    }
    auto* background = gameObject().GetComponent<engine::Image>();
    if (engine::Text* name = bundleNameText.get()) name->set_text(bundle->name);
    if (oneProduct) {
        // The single entry brings its own button, price and icon, so the tile's name, price,
        // button and background give way to it.
        Show(buyButton.get(), false);
        Show(bundleNameText.get(), false);
        if (first) {
            Listen(first->buyButton.get(), &BundleInfoUI::GetReward);
            if (engine::Text* text = first->productPriceText.get()) text->set_text(price);
            SetIcon(first->currencyIcon.get(),
                    IsAdIconBundle(bundle->name, true) ? CurrencyType::AdsReward : bundle->currency);
        }
        if (background) background->set_enabled(false);
        Show(bundlePriceText.get(), false);
    } else {
        Show(buyButton.get(), true);
        Show(bundleNameText.get(), true);
        Listen(buyButton.get(), &BundleInfoUI::GetReward);
        if (background) background->set_enabled(true);
        Show(bundlePriceText.get(), true);
        if (engine::Text* text = bundlePriceText.get()) text->set_text(price);
        if (first)
            SetIcon(first->currencyIcon.get(),
                    IsAdIconBundle(bundle->name, false) ? CurrencyType::AdsReward : bundle->currency);
        SetIcon(currencyIcon.get(), bundle->currency);
    }
    // A coin-priced starter pack is paid by its video; added on top of the buy listener it would buy
    // twice per tap, so the video replaces it.
    if (bundle->currency == CurrencyType::Soft && bundle->name == kStarterPack && first)
        Listen(first->buyButton.get(), &BundleInfoUI::CallAd);
    ListenInfo();
    CheckCount();
}

// haveBundle keeps the two ways of setting up apart: a tile given its bundle by the two-argument
// Setup does not get the flag from it.
void BundleInfoUI::Awake() {
    if (haveBundle && currentBundle) SetupPlaced();
}

// Awake has checked currentBundle. The buy button is tied to Buy directly, so index plays no part
// here.
void BundleInfoUI::SetupPlaced() {
    BundleInfo& bundle = *currentBundle;
    const bool oneProduct = bundle.products.size() == 1;
    // Stops at the shorter list: with three placed entries and two products, the third entry is
    // left as it was placed.
    for (size_t i = 0; i < productInfoUIs.size() && i < bundle.products.size(); ++i)
        if (ProductInfoUI* entry = productInfoUIs[i].get()) entry->Setup(bundle.products[i], oneProduct);
    ProductInfoUI* first = FirstEntry();
    std::string price;
    switch (bundle.currency) {
        case CurrencyType::Real:
            if (first) Show(first->currencyIcon.get(), false);
            Show(currencyIcon.get(), false);
            break;
        case CurrencyType::AdsReward:
            if (first) Show(first->productPriceText.get(), false);
            price = engine::Localization::Instance().GetText("Free_Button_Name");
            break;
        case CurrencyType::Soft:
        case CurrencyType::Hard:
            price = std::to_string(bundle.ChargedPrice());
            break;
        default:
            break;
    }
    if (oneProduct) {
        Show(buyButton.get(), false);
        if (first) {
            Listen(first->buyButton.get(), &BundleInfoUI::Buy);
            if (engine::Text* text = first->productPriceText.get()) text->set_text(price);
            SetIcon(first->currencyIcon.get(), bundle.currency);
        }
        Show(bundlePriceText.get(), false);
    } else {
        Show(buyButton.get(), true);
        Listen(buyButton.get(), &BundleInfoUI::Buy);
        SetIcon(currencyIcon.get(), bundle.currency);
        if (engine::Text* text = bundlePriceText.get()) text->set_text(price);
    }
    ListenInfo();
    CheckCount();
    bundle.onBuy.Add<&BundleInfoUI::CheckCount>(this);
}

void BundleInfoUI::ListenInfo() {
    engine::Button* info = bundleInfoButton.get();
    if (!info || !currentBundle) return;
    // The tooltip lists troop types by rarity: without troop cards there is nothing to list.
    bool troops = false;
    // One troop card among the products is enough to show the button.
    for (const ShopProduct& product : currentBundle->products)
        troops |= product.type == ShopProduct::Type::TroopCard;
    info->gameObject().SetActive(troops);
    info->onClick.Clear();
    info->onClick.Add(
        [self = engine::Ref<BundleInfoUI>(this), button = engine::Ref<engine::Button>(info)] {
            BundleInfoUI* tile = self.get();
            ShopManager* shop = ShopManager::Instance();
            if (tile && shop && button) shop->ShowBundleInfo(*tile, *button.get());
        },
        this);
}

// Also runs on onBuy and reads the stored counter, so the counter has to be raised before the
// event. With maxBuyCount 3 the third purchase hides the tile. It only hides; nothing in this
// class shows the tile again.
void BundleInfoUI::CheckCount() {
    const BundleInfo* bundle = currentBundle.get();
    if (!bundle || !bundle->haveMaxCount) return;
    const int bought = bundle->BoughtCount();
    engine::Log::Info(engine::Format("{0}:{1} >= ? {2}", bundle->name, bundle->maxBuyCount, bought));
    if (bought >= bundle->maxBuyCount) gameObject().SetActive(false);
}

void BundleInfoUI::Buy() {
    ShopManager* shop = ShopManager::Instance();
    if (shop && currentBundle) shop->BuyProduct(currentBundle);
}

void BundleInfoUI::GetReward() {
    if (!currentBundle) return;
    switch (index) {
        case 0: {
            ShopManager* shop = ShopManager::Instance();
            IRewardedVideo* video = shop ? shop->rewardedVideo.get() : nullptr;
            if (!video) return;
            // Buying happens in the callback, so the purchase waits for the reward. The tile is
            // looked up again then, and if it is gone nothing is bought.
            video->ShowReward(kVideoPosition, [self = engine::Ref<BundleInfoUI>(this)] {
                if (BundleInfoUI* tile = self.get()) tile->Buy();
            });
            break;
        }
        case 1:
        case 2:
        case 11:
            engine::Log::Info(std::to_string(index));
            Buy();
            break;
        default:
            break;
    }
}

// Does not look at index: wherever this is the listener, the purchase goes through a video.
void BundleInfoUI::CallAd() {
    ShopManager* shop = ShopManager::Instance();
    IRewardedVideo* video = shop ? shop->rewardedVideo.get() : nullptr;
    engine::Log::Info("简历");
    if (!video) return;
    video->ShowReward(kVideoPosition, [self = engine::Ref<BundleInfoUI>(this)] {
        if (BundleInfoUI* tile = self.get()) tile->SetInfo();
    });
}

void BundleInfoUI::SetInfo() {
    if (!currentBundle) return;
    // The bundle is shared, so other holders see this write. CallAd is attached to Soft bundles,
    // for which the value stays the same.
    currentBundle->currency = CurrencyType::Soft;
    Buy();
}

}  // namespace Tovarin
