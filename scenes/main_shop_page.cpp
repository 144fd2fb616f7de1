#include "scenes/main_shop_page.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/bundles_manager.h"
#include "meta/shop/go_to_shop_controller.h"
#include "meta/shop/product_info_ui.h"
#include "meta/shop/shop_manaer.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_looks.h"
#include "scenes/main_publisher.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop.h"
#include "shell/ads/i_rewarded_video.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// The bundles of a section, by name; names the content lacks are left out.
std::vector<BundleInfoPtr> Section(const BundlesManager& manager, std::initializer_list<const char*> names) {
    std::vector<BundleInfoPtr> found;
    for (const char* name : names)
        if (BundleInfoPtr bundle = manager.Find(name)) found.push_back(bundle);
    return found;
}

void BuildProductEntry(engine::GameObject& object) {
    engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(200, 200));
    auto* entry = object.AddComponent<ProductInfoUI>();
    entry->icon = UiObject("Icon", &object)->AddComponent<engine::Image>();
    entry->count = MakeText("Count", &object);
    entry->productIcon = UiObject("SmallIcon", &object)->AddComponent<engine::Image>();
    engine::Button* buy = MakeButton("BuyButton", &object);
    entry->buyButton = buy;
    entry->productPriceText = MakeText("Price", &buy->gameObject());
    entry->currencyIcon = UiObject("CurrencyIcon", &buy->gameObject())->AddComponent<engine::Image>();
}

void BuildTile(engine::GameObject& object, int index) {
    engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(1000, 320));
    object.AddComponent<engine::Image>();
    auto* tile = object.AddComponent<BundleInfoUI>();
    tile->index = index;
    tile->bundleNameText = MakeText("Name", &object);
    engine::GameObject* products = UiObject("Products", &object);
    products->AddComponent<engine::HorizontalLayoutGroup>();
    tile->productsGroup = products;
    engine::Button* buy = MakeButton("BuyButton", &object);
    tile->buyButton = buy;
    tile->bundlePriceText = MakeText("Price", &buy->gameObject());
    tile->currencyIcon = UiObject("CurrencyIcon", &buy->gameObject())->AddComponent<engine::Image>();
    tile->bundleInfoButton = MakeButton("InfoButton", &object, "i");
}

engine::GameObject* Title(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* title = UiObject(name, parent);
    engine::RectTransform::Ensure(*title)->set_sizeDelta(engine::Vector2(1000, 80));
    MakeText("Text", title, name);
    return title;
}

}  // namespace

void BuildShopPage(MainScreens& screens) {
    ShopManager* shop = ShopManager::Instance();
    BundlesManager* bundles = BundlesManager::Instance();
    if (!shop || !bundles || !screens.controller) return;
    UIStateController::State* state = screens.controller->FindState(kShopPage);
    if (!state || state->uiPanels.empty() || !state->uiPanels.front()) return;
    engine::GameObject* page = &state->uiPanels.front()->gameObject();

    engine::GameObject* scrollObject = UiObject(kShopScroll, page);
    // Under the top bar, clear of the page's buttons along the bottom.
    Pin(*scrollObject, engine::Vector2(0.5f, 1.0f), engine::Vector2(0, -160), engine::Vector2(1080, 1200));
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::GameObject* viewport = UiObject("Viewport", scrollObject);
    Stretch(*viewport);
    engine::GameObject* content = UiObject("Content", viewport);
    content->AddComponent<engine::VerticalLayoutGroup>();
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = engine::RectTransform::Ensure(*viewport);
    scroll->content = engine::RectTransform::Ensure(*content);
    auto* bar = UiObject("Scrollbar", scrollObject)->AddComponent<engine::Scrollbar>();
    scroll->set_verticalScrollbar(bar);

    shop->scrollRect = scroll;
    if (NotEnoughtCurrencyWindow* shortage = shop->notEnoughtCurrency.get()) shortage->scrollView = scroll;
    shop->contentGroup = engine::RectTransform::Ensure(*content);
    shop->bundleTitle = &Title("BundlesTitle", content)->transform();
    shop->troopsTitle = &Title("TroopsTitle", content)->transform();
    shop->hardTitle = &Title("GemsTitle", content)->transform();
    engine::GameObject* hardRow = UiObject("GemsRow", content);
    hardRow->AddComponent<engine::HorizontalLayoutGroup>();
    engine::RectTransform::Ensure(*hardRow)->set_sizeDelta(engine::Vector2(1000, 320));
    shop->softTitle = &Title("CoinsTitle", content)->transform();
    engine::GameObject* softRow = UiObject("CoinsRow", content);
    softRow->AddComponent<engine::HorizontalLayoutGroup>();
    engine::RectTransform::Ensure(*softRow)->set_sizeDelta(engine::Vector2(1000, 320));
    shop->hardContainer = engine::RectTransform::Ensure(*hardRow);
    shop->softContainer = engine::RectTransform::Ensure(*softRow);

    shop->productInfoTemplate = engine::Template("ProductInfo", BuildProductEntry);
    shop->bundleInfoTemplate = engine::Template("BundleInfo", [](engine::GameObject& o) { BuildTile(o, 1); });
    shop->bundleInfoTemplateIcon =
        engine::Template("BundleInfoIcon", [](engine::GameObject& o) { BuildTile(o, 1); });
    shop->bundles = Section(*bundles, {"StarterPack", "MasterPack", "DoubleCoins"});
    shop->troopsRecruit = Section(*bundles, {"TroopCards", "HeroCardsSoft", "HeroCardsHard"});
    shop->hardCoins = Section(*bundles, {"GemsSmall", "GemsLarge"});
    shop->softCoins = Section(*bundles, {"SoftCoinsSmall", "SoftCoinsMedium", "SoftCoinsLarge"});
    // The first three coin packs sit in the row by hand; further ones are generated after them.
    for (size_t k = 0; k < shop->softCoins.size() && k < 3; ++k) {
        engine::GameObject* tile = shop->bundleInfoTemplateIcon.InstantiateInactive(&softRow->transform());
        auto* ui = tile->GetComponent<BundleInfoUI>();
        ui->haveBundle = true;
        ui->currentBundle = shop->softCoins[k];
        for (size_t i = 0; i < ui->currentBundle->products.size(); ++i) {
            engine::GameObject* entry =
                shop->productInfoTemplate.Instantiate(&ui->productsGroup->transform());
            ui->productInfoUIs.emplace_back(entry->GetComponent<ProductInfoUI>());
        }
        // Wakes set up with its bundle.
        tile->SetActive(true);
    }

    engine::GameObject* tooltip = UiObject("BundleInfoTooltip", page);
    engine::GameObject* holder = UiObject("Panel", tooltip);
    shop->bundleUIinfoText = MakeText("Text", holder);
    MakeButton("CloseButton", tooltip, "X")->onClick.Add([shopRef = engine::Ref<ShopManager>(shop)] {
        if (ShopManager* target = shopRef.get()) target->CloseBundleInfo();
    });
    tooltip->SetActive(false);
    shop->bundleUIinfo = tooltip;
    shop->aim = &UiObject("Aim", page)->transform();
    shop->rewardedVideo = RewardedVideo();

    // The top bar's coin and gem counters lead to their sections.
    if (screens.softCoinText && screens.softCoinText->transform().parent()) {
        engine::GameObject* topBar = &screens.softCoinText->transform().parent()->gameObject();
        shop->addCoinsButton = MakeButton(kAddCoinsButton, topBar, "+");
        shop->addGemsButton = MakeButton(kAddGemsButton, topBar, "+");
        // Shown only while a screen that may open the shop is current.
        engine::GameObject* entries = engine::GameObject::Create("GoToShopController");
        entries->SetActive(false);
        auto* controller = entries->AddComponent<GoToShopController>();
        for (engine::Button* button : {shop->addCoinsButton.get(), shop->addGemsButton.get()}) {
            button->gameObject().SetActive(false);
            controller->enableObjects.emplace_back(&button->gameObject());
        }
        entries->SetActive(true);
    }
    // Every opening of the page asks for the full-screen video.
    page->AddComponent<shopManaer>()->adsFacade = shop->adsFacade;
}

}  // namespace Tovarin::Scenes
