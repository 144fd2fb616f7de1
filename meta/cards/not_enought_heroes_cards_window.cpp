/*
 * Names the missing currency in a popup's three texts and opens its panel, unless a battle is
 * running. Construct wires the two buttons: one sends the screen controller to the shop page, the
 * other closes the popup.
 */
#include "meta/cards/not_enought_heroes_cards_window.h"

#include "battle/flow/game_state_controller.h"
#include "engine/localization/localization.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Passes the currency's display name as a parameter, so one table key serves each currency. A text
// that is not set is skipped.
void SetLocalized(const engine::Ref<engine::Text>& target, const std::string& key, const std::string& name) {
    if (engine::Text* text = target.get())
        text->set_text(engine::Localization::Instance().GetText(
            key, {{NotEnoughtCurrencyWindow::kCurrencyParameter, name}}));
}

}  // namespace

void NotEnoughtHeroesCardsWindow::Construct() {
    engine::Ref<NotEnoughtHeroesCardsWindow> self(this);
    if (engine::Button* button = buyButton.get())
        button->onClick.Add(
            [] {
                if (UIStateController* screens = UIStateController::Instance())
                    screens->SetTrigger(kShopTrigger);
            },
            this);
    if (engine::Button* button = closeButton.get())
        button->onClick.Add(
            [self] {
                if (NotEnoughtHeroesCardsWindow* window = self.get()) window->Close();
            },
            this);
}

void NotEnoughtHeroesCardsWindow::Open(CurrencyType currencyType, int notEnoughtCount, bool haveDelay) {
    // Checked before anything is stored, so a request refused during a battle leaves the previous
    // values and texts unchanged.
    if (GameStateController* states = GameStateController::Instance())
        if (states->currentState == GameState::Battle) return;
    currencyValue = notEnoughtCount;
    delay = haveDelay;
    const std::string name = CurrencyDisplayName(currencyType);
    SetLocalized(titleText, titleKey, name);
    SetLocalized(buybuttonText, buybuttonKey, name);
    SetLocalized(descriptionText, descriptionKey, name);
    if (UIPanel* shown = panel.get()) shown->Open();
}

void NotEnoughtHeroesCardsWindow::Close() {
    if (UIPanel* shown = panel.get()) shown->Close();
    gameObject().SetActive(false);
}

}  // namespace Tovarin
