/*
 * Builds the visible shop inside the page that BuildShop has registered, and hands its parts to
 * the shop manager. The two builders at the top describe one product entry and one bundle tile;
 * they are wrapped in templates, which the manager receives together with the bundle lists of the
 * four sections. The first coin tiles are placed here from those same templates. The tooltip and
 * the top bar's two shop buttons come last, since they need the manager's fields.
 */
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
#include "scenes/main_shop_tiles.h"
#include "shell/ads/i_rewarded_video.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// The bundles of a section, by name; names the content lacks are left out.
std::vector<BundleInfoPtr> Section(const BundlesManager& manager, std::initializer_list<const char*> names) {
    // The result follows the order of the names given. If the manager lacked "MasterPack", the
    // first section would hold StarterPack and DoubleCoins, with no empty slot between them.
    std::vector<BundleInfoPtr> found;
    for (const char* name : names)
        if (BundleInfoPtr bundle = manager.Find(name)) found.push_back(bundle);
    return found;
}

// Only these two titles have keys here; the gem and coin titles reuse the currency name keys of
// the shortage popup, so both places show the same wording.
constexpr const char* kBundlesTitleKey = "Shop_Title_BundlesList_Name";
constexpr const char* kTroopsTitleKey = "Shop_Title_TroopsList_Name";

using namespace ShopTiles;

constexpr float kEntryWidth = 150.0f;
const engine::Vector2 kTop(0.5f, 1.0f);
const engine::Vector2 kTopLeft(0.0f, 1.0f);

// The product's picture at the top, its amount under it, and (single-product tiles) its buy button.
void BuildProductEntry(engine::GameObject& object) {
    engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(kEntryWidth, kTileHeight - 10));
    auto* entry = object.AddComponent<ProductInfoUI>();
    entry->icon = UiObject("Icon", &object)->AddComponent<engine::Image>();
    // The offsets run down from the top edge: the picture starts at 4 and is 96 high, so it ends
    // at 100, and the small icon and the amount start just below at 106 and 104.
    Pin(entry->icon->gameObject(), kTop, engine::Vector2(0, -4), engine::Vector2(96, 96));
    entry->count = MakeText("Count", &object);
    StyleText(*entry->count, 30, Looks::kLabel, engine::TextAnchor::MiddleLeft, true);
    // The small icon spans 4 to 40 across, so the amount starts at 46; its width of 150 - 48 = 102
    // ends it at 148, just inside the entry.
    Pin(entry->count->gameObject(), kTopLeft, engine::Vector2(46, -104),
        engine::Vector2(kEntryWidth - 48, 40));
    entry->productIcon = UiObject("SmallIcon", &object)->AddComponent<engine::Image>();
    Pin(entry->productIcon->gameObject(), kTopLeft, engine::Vector2(4, -106), engine::Vector2(36, 36));
    // The pictures are decoration and must not catch taps meant for what lies under them.
    for (engine::Image* picture : {entry->icon.get(), entry->productIcon.get()})
        picture->raycastTarget = false;
    engine::Button* buy = MakeButton("BuyButton", &object);
    Pin(buy->gameObject(), engine::Vector2(0.5f, 0), engine::Vector2(0, 4),
        engine::Vector2(kEntryWidth - 4, 88));
    entry->buyButton = buy;
    entry->productPriceText = MakeText("Price", &buy->gameObject());
    entry->currencyIcon = UiObject("CurrencyIcon", &buy->gameObject())->AddComponent<engine::Image>();
    PriceFace(*buy, *entry->productPriceText, *entry->currencyIcon, 30);
}

// A strip: the bundle's name, its products, the info button and the buy button in a row; a
// single-product tile shows its product alone, with the entry's own buy button.
void BuildTile(engine::GameObject& object, int index) {
    engine::RectTransform::Ensure(object)->set_sizeDelta(engine::Vector2(kTileWidth, kTileHeight));
    object.AddComponent<engine::Image>()->set_color(Looks::kPlate);
    auto* row = object.AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = kGap;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // The row sets its children's widths itself, which is why the name and the buttons get their
    // sizes through RowSize.
    row->childControlWidth = true;
    auto* tile = object.AddComponent<BundleInfoUI>();
    tile->index = index;
    tile->bundleNameText = MakeText("Name", &object);
    StyleText(*tile->bundleNameText, 30, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    RowSize(tile->bundleNameText->gameObject(), engine::Vector2(200, 100));
    // Left empty in the template: entries are added once the tile has a bundle. The starting width
    // is that of three entries, 3 * 150 = 450.
    engine::GameObject* products = UiObject("Products", &object);
    engine::RectTransform::Ensure(*products)->set_sizeDelta(
        engine::Vector2(3 * kEntryWidth, kTileHeight - 10));
    auto* entries = products->AddComponent<engine::HorizontalLayoutGroup>();
    entries->spacing = 8;
    entries->childAlignment = engine::TextAnchor::MiddleCenter;
    tile->productsGroup = products;
    tile->bundleInfoButton = MakeButton("InfoButton", &object, "i");
    RowSize(tile->bundleInfoButton->gameObject(), engine::Vector2(72, 72));
    // Tile and entry both carry a buy button, and the bundle decides which shows: SoftCoinsSmall,
    // with one product, uses the entry's, while MasterPack, with three, uses this one and hides
    // those of its entries.
    engine::Button* buy = MakeButton("BuyButton", &object);
    RowSize(buy->gameObject(), engine::Vector2(200, 100));
    tile->buyButton = buy;
    tile->bundlePriceText = MakeText("Price", &buy->gameObject());
    tile->currencyIcon = UiObject("CurrencyIcon", &buy->gameObject())->AddComponent<engine::Image>();
    PriceFace(*buy, *tile->bundlePriceText, *tile->currencyIcon, Looks::kTextSize);
}

}  // namespace

// Needs both managers and a registered shop page with a live first panel; if one is missing it
// returns before creating anything. The manager builds its tiles from the fields filled here, so
// they must be set before it gets to that.
void BuildShopPage(MainScreens& screens) {
    ShopManager* shop = ShopManager::Instance();
    BundlesManager* bundles = BundlesManager::Instance();
    if (!shop || !bundles || !screens.controller) return;
    UIStateController::State* state = screens.controller->FindState(kShopPage);
    if (!state || state->uiPanels.empty() || !state->uiPanels.front()) return;
    engine::GameObject* page = &state->uiPanels.front()->gameObject();

    engine::GameObject* scrollObject = UiObject(kShopScroll, page);
    // Under the page's buttons, so that a tile scrolled behind one never takes its tap.
    scrollObject->transform().SetAsFirstSibling();
    // Between the top bar and the page's buttons along the bottom.
    Stretch(*scrollObject);
    // Offsets are measured from the matching corner, so a positive minimum and a negative maximum
    // both move the edges inwards. With a top bar 100 high, the list would start 116 below the top
    // of the page.
    engine::RectTransform::Ensure(*scrollObject)
        ->set_offsetMin(engine::Vector2(24, Looks::kBottomBarHeight + 16));
    engine::RectTransform::Ensure(*scrollObject)
        ->set_offsetMax(engine::Vector2(-24, -Looks::kTopBarHeight - 16));
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::GameObject* viewport = UiObject("Viewport", scrollObject);
    Stretch(*viewport);
    engine::GameObject* content = UiObject("Content", viewport);
    // As wide as the view, growing downwards from its top.
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(*content);
    contentRect->set_anchorMin(engine::Vector2(0, 1));
    contentRect->set_anchorMax(engine::Vector2(1, 1));
    contentRect->set_pivot(engine::Vector2(0.5f, 1));
    // The anchors already span the view's width, so a zero delta adds nothing to it; the height is
    // left to the size fitter below.
    contentRect->set_sizeDelta(engine::Vector2(0, 0));
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = kListSpacing;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    column->padding.bottom = 16;
    // The content's height follows its column, so the scroll range grows by itself as tiles are
    // added later.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = engine::RectTransform::Ensure(*viewport);
    scroll->content = contentRect;
    engine::GameObject* barObject = UiObject("Scrollbar", scrollObject);
    Pin(*barObject, engine::Vector2(1, 0.5f), engine::Vector2(0, 0), engine::Vector2(12, 0));
    // Pin has set both anchors to the middle of the right edge, so these two calls must come after
    // it. Spread from 0 to 1, with a height delta of 0, they make the bar as tall as the scroll
    // area and 12 wide.
    engine::RectTransform::Ensure(*barObject)->set_anchorMin(engine::Vector2(1, 0));
    engine::RectTransform::Ensure(*barObject)->set_anchorMax(engine::Vector2(1, 1));
    auto* bar = barObject->AddComponent<engine::Scrollbar>();
    scroll->set_verticalScrollbar(bar);

    shop->scrollRect = scroll;
    // The shortage popup gets the same scroll view as the manager, if there is a popup.
    if (NotEnoughtCurrencyWindow* shortage = shop->notEnoughtCurrency.get()) shortage->scrollView = scroll;
    shop->contentGroup = contentRect;
    // The column lays its children out in the order they are created, so the order of these calls
    // is the order on screen. Gems and coins each get a row under their title; bundles and troops
    // get only the title here.
    shop->bundleTitle = &Title("BundlesTitle", content, kBundlesTitleKey)->transform();
    shop->troopsTitle = &Title("TroopsTitle", content, kTroopsTitleKey)->transform();
    shop->hardTitle = &Title("GemsTitle", content, NotEnoughtCurrencyWindow::kHardNameKey)->transform();
    engine::GameObject* hardRow = Row("GemsRow", content);
    shop->softTitle = &Title("CoinsTitle", content, NotEnoughtCurrencyWindow::kSoftNameKey)->transform();
    engine::GameObject* softRow = Row("CoinsRow", content);
    shop->hardContainer = engine::RectTransform::Ensure(*hardRow);
    shop->softContainer = engine::RectTransform::Ensure(*softRow);

    shop->productInfoTemplate = engine::Template("ProductInfo", BuildProductEntry);
    // The index decides whether the buy button pays: with 1 the purchase goes through, while an
    // unknown value such as 5 leaves the wallet untouched. Both tile templates therefore pass 1.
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
        // One entry per product, added in product order, so entry i of the tile belongs to product
        // i of the bundle.
        for (size_t i = 0; i < ui->currentBundle->products.size(); ++i) {
            engine::GameObject* entry =
                shop->productInfoTemplate.Instantiate(&ui->productsGroup->transform());
            ui->productInfoUIs.emplace_back(entry->GetComponent<ProductInfoUI>());
        }
        // Wakes set up with its bundle.
        tile->SetActive(true);
    }

    // The tooltip: a plate over the middle of the page with the troops a bundle may bring, its close
    // button under it. The plate swings sideways away from the tapped tile, so it is narrow enough to
    // stay on a phone's screen.
    engine::GameObject* tooltip = UiObject("BundleInfoTooltip", page);
    Stretch(*tooltip);
    engine::GameObject* holder = UiObject("Panel", tooltip);
    // The plate is 640 high and centred 60 above the middle, so it reaches from -260 to 380. The
    // close button, 100 high around -330, ends at -280 and leaves a gap of 20.
    Pin(*holder, engine::Vector2(0.5f, 0.5f), engine::Vector2(0, 60), engine::Vector2(520, 640));
    auto* plate = holder->AddComponent<engine::Image>();
    plate->set_color(engine::Color(0.08f, 0.1f, 0.14f, 0.94f));
    plate->raycastTarget = false;
    shop->bundleUIinfoText = MakeText("Text", holder);
    StyleText(*shop->bundleUIinfoText, 30, Looks::kLabel, engine::TextAnchor::UpperLeft, false);
    // The tooltip's text carries color tags for its rarity headings; without rich text they would
    // appear as plain characters.
    shop->bundleUIinfoText->supportRichText = true;
    Stretch(shop->bundleUIinfoText->gameObject(), 24);
    engine::Button* closeInfo = MakeButton("CloseButton", tooltip, "X");
    Pin(closeInfo->gameObject(), engine::Vector2(0.5f, 0.5f), engine::Vector2(0, -330),
        engine::Vector2(160, 100));
    // Closing goes through the manager, which hides the tooltip and also empties its text.
    closeInfo->onClick.Add([shopRef = engine::Ref<ShopManager>(shop)] {
        if (ShopManager* target = shopRef.get()) target->CloseBundleInfo();
    });
    tooltip->SetActive(false);
    shop->bundleUIinfo = tooltip;
    shop->aim = &UiObject("Aim", page)->transform();
    shop->rewardedVideo = RewardedVideo();

    // The top bar's coin and gem counters lead to their sections.
    if (screens.softCoinText && screens.softCoinText->transform().parent()) {
        // The bar is found as the parent of the coin counter, so without a counter or a parent
        // neither button nor their controller is made.
        engine::GameObject* topBar = &screens.softCoinText->transform().parent()->gameObject();
        shop->addCoinsButton = MakeButton(kAddCoinsButton, topBar, "+");
        shop->addGemsButton = MakeButton(kAddGemsButton, topBar, "+");
        // Shown only while a screen that may open the shop is current.
        engine::GameObject* entries = engine::GameObject::Create("GoToShopController");
        // Kept inactive until its list of buttons is full, so that the controller doesn't wake
        // with nothing to show or hide.
        entries->SetActive(false);
        auto* controller = entries->AddComponent<GoToShopController>();
        for (engine::Button* button : {shop->addCoinsButton.get(), shop->addGemsButton.get()}) {
            // Both buttons start hidden and are left to the controller, so they don't appear on a
            // screen that can't open the shop.
            button->gameObject().SetActive(false);
            controller->enableObjects.emplace_back(&button->gameObject());
        }
        entries->SetActive(true);
    }
    // Every opening of the page asks for the full-screen video.
    page->AddComponent<shopManaer>()->adsFacade = shop->adsFacade;
}

}  // namespace Tovarin::Scenes
