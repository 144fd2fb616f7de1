/*
 * Adds card buying to the main screens: a shop beside the field on the battle settings page, the
 * lucky-card page and the quick-buy page. BuildCardShop is the way in and builds nothing unless
 * the cards manager and the settings page already exist. Each builder creates its objects and then
 * hands their references to a window component, which works through them from then on.
 */
#include "scenes/main_card_shop.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "meta/cards/card_ui_info.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/cards_window.h"
#include "meta/cards/lucky_time_window.h"
#include "meta/editor/squad_card_ui_info.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

constexpr int kStars = 3;
const engine::Vector2 kKindSize(160, 200);
const engine::Vector2 kKindSpacing(20, 0);

// A page is the object of the first panel of the state with that name. Gives null when the
// controller, the state or that panel is missing.
engine::GameObject* FindPage(MainScreens& screens, const char* name) {
    UIStateController::State* state = screens.controller ? screens.controller->FindState(name) : nullptr;
    if (!state || state->uiPanels.empty() || !state->uiPanels.front()) return nullptr;
    return &state->uiPanels.front()->gameObject();
}

// Appends to the caller's list from left to right, so a list that starts empty has star i at index
// i.
void AddStars(engine::GameObject& parent, std::vector<engine::Ref<engine::GameObject>>& stars) {
    engine::GameObject* row = UiObject("Stars", &parent);
    row->AddComponent<engine::HorizontalLayoutGroup>();
    for (int i = 0; i < kStars; ++i) {
        engine::GameObject* star = UiObject("Star" + std::to_string(i), row);
        star->AddComponent<engine::Image>()->sprite = "Icon_Star";
        stars.emplace_back(star);
    }
}

// The shop stands at the right edge, beside the field, so that it covers no cell (cells hear presses under
// screen controls) and its texts stand in a column: the strip, the price, then one chance a line.
void LayOutBesideTheField(engine::GameObject& shop, engine::GameObject& strip, CardsWindow& window) {
    const float width = kKindSize.x * 2;
    const float line = 40;
    auto* rect = engine::RectTransform::Ensure(shop);
    // Anchors and pivot all sit at the middle of the right edge, so the shop keeps its size on any
    // screen width and ends 10 units inside the edge.
    rect->set_anchorMin(engine::Vector2(1, 0.5f));
    rect->set_anchorMax(engine::Vector2(1, 0.5f));
    rect->set_pivot(engine::Vector2(1, 0.5f));
    // The height is one strip and five text lines, the price and four chances: 200 + 5 * 40 = 400.
    // Another line of text needs a larger factor here and in the start value of y.
    rect->set_sizeDelta(engine::Vector2(width, kKindSize.y + line * 5));
    rect->set_anchoredPosition(engine::Vector2(-10, 0));
    // y is the top edge of the next free row, measured from the shop's centre. It starts at 200;
    // the strip is centred at 100, the price at -20 and the chances at -60, -100, -140 and -180,
    // which ends at the lower edge, -200.
    float y = (kKindSize.y + line * 5) / 2;
    // Each call moves y down by the height it used, so the order of the calls is the order on
    // screen.
    auto place = [&](engine::GameObject& object, float height) {
        auto* child = engine::RectTransform::Ensure(object);
        child->set_anchorMin(engine::Vector2(0.5f, 0.5f));
        child->set_anchorMax(engine::Vector2(0.5f, 0.5f));
        child->set_sizeDelta(engine::Vector2(width, height));
        child->set_anchoredPosition(engine::Vector2(0, y - height / 2));
        y -= height;
    };
    place(strip, kKindSize.y);
    if (engine::Text* price = window.price.get()) place(price->gameObject(), line);
    for (const auto& chance : window.rareText)
        if (engine::Text* text = chance.get()) place(text->gameObject(), line);
}

// The strip of card kinds, the selected kind's price and chances, and the buy button.
CardsWindow* BuildStrip(engine::GameObject& setup, const CardsManager& cards) {
    engine::GameObject* shop = UiObject(kCardShop, &setup);
    // Kept inactive until the strip, the price and the chance texts are assigned, so the window
    // does not start with empty references.
    shop->SetActive(false);
    auto* window = shop->AddComponent<CardsWindow>();

    engine::GameObject* stripObject = UiObject("Strip", shop);
    engine::RectTransform::Ensure(*stripObject)->set_sizeDelta(engine::Vector2(kKindSize.x * 2, kKindSize.y));
    auto* strip = stripObject->AddComponent<engine::ScrollRect>();
    strip->vertical = false;
    engine::GameObject* content = UiObject("Content", stripObject);
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = kKindSize;
    grid->spacing = kKindSpacing;
    const float count = static_cast<float>(cards.cards.size());
    auto* contentRect = engine::RectTransform::Ensure(*content);
    // Each kind takes its width and one gap, so five kinds need 5 * 180 = 900 units. The strip
    // shows 320 of them, one whole kind and most of the next, and the rest is reached by scrolling
    // sideways.
    contentRect->set_sizeDelta(engine::Vector2(count * (kKindSize.x + kKindSpacing.x), kKindSize.y));
    strip->content = contentRect;
    window->cardsScrollRect = strip;

    for (size_t id = 0; id < cards.cards.size(); ++id) {
        // The number in the button's name is the kind's index in the manager's list.
        engine::Button* kind = MakeButton(kCardKindButton + std::to_string(id), content);
        auto* info = kind->gameObject().AddComponent<CardUIInfo>();
        // More stars for the dearer kinds, as their squads come at higher levels.
        info->level = cards.cards[id].level + 1;
        AddStars(kind->gameObject(), info->stars);
    }
    window->price = MakeText("Price", shop);
    for (int rare = 0; rare < 4; ++rare)
        window->rareText.emplace_back(MakeText("Chance" + std::to_string(rare), shop));
    LayOutBesideTheField(*shop, *stripObject, *window);

    // The click action holds a reference and not a bare pointer, so a press after the window is
    // gone finds null and does nothing.
    engine::Ref<CardsWindow> target(window);
    MakePanelButton(*MakeButton(MainScreens::kBuyCardButton, shop, "Buy card"), "", [target] {
        if (CardsWindow* shopWindow = target.get()) shopWindow->BuyCard();
    });
    shop->SetActive(true);
    return window;
}

// The card is described by a function that builds it into the object it is given. It captures
// nothing, so it does not depend on the page that was being built when it was made.
engine::Template LuckyCardTemplate() {
    return engine::Template("LuckyCard", [](engine::GameObject& card) {
        engine::RectTransform::Ensure(card)->set_sizeDelta(engine::Vector2(300, 400));
        auto* info = card.AddComponent<SquadCardUIInfo>();
        info->rareFrame = card.AddComponent<engine::Image>();
        auto* button = card.AddComponent<engine::Button>();
        // The frame image also serves as the button's graphic, so the whole card can be pressed.
        button->targetGraphic = info->rareFrame;
        card.set_name(kLuckyCardButton);
        info->icon = UiObject("Icon", &card)->AddComponent<engine::Image>();
        info->squadName = MakeText("Name", &card);
        AddStars(card, info->stars);
        // The name comes from the window's own constant, so the two cannot drift apart.
        engine::GameObject* price = UiObject(LuckyTimeWindow::kPriceObjectName, &card);
        price->AddComponent<engine::Image>()->sprite = "Icon_Gem";
        MakeText("Text", price);
    });
}

void BuildLuckyTime(MainScreens& screens) {
    UIPanel* page = AddPage(screens, kLuckyTimePage);
    engine::GameObject* pageObject = &page->gameObject();
    auto* window = pageObject->AddComponent<LuckyTimeWindow>();
    window->title = MakeText("Title", pageObject);
    engine::GameObject* row = UiObject("Cards", pageObject);
    row->AddComponent<engine::HorizontalLayoutGroup>();
    window->container = &row->transform();
    window->squadCardUIInfoTemplate = LuckyCardTemplate();
    engine::Button* next = MakeButton(kLuckyContinueButton, pageObject);
    // The label was created with the button. The search includes inactive objects, so it works
    // while the page is closed.
    window->applyText = next->gameObject().GetComponentInChildren<engine::Text>(true);
    window->uIPanelButton = MakePanelButton(*next, LuckyTimeWindow::kContinueTarget);
}

void BuildQuickBuy(MainScreens& screens) {
    UIPanel* page = AddPage(screens, kFastBuyPage);
    engine::GameObject* pageObject = &page->gameObject();
    // On the canvas, which stays active: it is asked to open while its page is closed.
    auto* window = screens.root->AddComponent<FastBuyCurrencyWindow>();
    window->title = MakeText("Title", pageObject);
    window->titleKey = "FastBuyCurrency_Title_Name";
    MakePanelButton(*MakeButton(MainScreens::kBackButton, pageObject, "Back"), "Back");
}

}  // namespace

// Runs after the battle settings page has been added, since the shop is built as its child. The
// strip's window is handed to the manager, which keeps it as cardsWindow.
void BuildCardShop(MainScreens& screens) {
    CardsManager* cards = CardsManager::Instance();
    engine::GameObject* setup = FindPage(screens, "BattleSettingsPage");
    if (!cards || !setup) return;
    cards->cardsWindow = BuildStrip(*setup, *cards);
    BuildLuckyTime(screens);
    BuildQuickBuy(screens);
}

}  // namespace Tovarin::Scenes
