/*
 * Shows the popup for a purchase the player cannot pay and credits a fixed reward once a video
 * reports success. Opening stores the request, fills the texts with the translated currency name
 * and opens the panel; the video button starts a request whose callback pays into the player's bag
 * and closes the panel. The currency stored by the last accepted opening decides what is paid. A
 * simpler screen shares the naming and only fires a screen trigger.
 */
#include "meta/wallet/not_enought_currency_window.h"

#include "battle/flow/game_state_controller.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/time/player_registry.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

void SetLocalized(const engine::Ref<engine::Text>& target, const std::string& key, const std::string& name) {
    // A text that is not assigned is skipped, so a layout may leave out any of the three.
    if (engine::Text* text = target.get())
        text->set_text(engine::Localization::Instance().GetText(
            key, {{NotEnoughtCurrencyWindow::kCurrencyParameter, name}}));
}

}  // namespace

std::string CurrencyDisplayName(CurrencyType currencyType) {
    return engine::Localization::Instance().GetText(currencyType == CurrencyType::Soft
                                                        ? NotEnoughtCurrencyWindow::kSoftNameKey
                                                        : NotEnoughtCurrencyWindow::kHardNameKey);
}

NotEnoughtCurrencyWindow* NotEnoughtCurrencyWindow::Instance() {
    using Registry = engine::PlayerRegistry<NotEnoughtCurrencyWindow>;
    if (NotEnoughtCurrencyWindow* kept = Registry::Get()) return kept;
    NotEnoughtCurrencyWindow* found = engine::FindObjectOfType<NotEnoughtCurrencyWindow>(true);
    Registry::Set(found);
    return found;
}

void NotEnoughtCurrencyWindow::Awake() {
    // A window that wakes later replaces the one kept before, so Instance returns it without a
    // search.
    engine::PlayerRegistry<NotEnoughtCurrencyWindow>::Set(this);
}

void NotEnoughtCurrencyWindow::Start() {
    // The handlers hold a checked reference instead of this, so a click after the window is gone
    // does nothing.
    engine::Ref<NotEnoughtCurrencyWindow> self(this);
    if (engine::Button* button = buyButton.get())
        button->onClick.Add(
            [self] {
                if (NotEnoughtCurrencyWindow* window = self.get()) window->ShowVideo();
            },
            this);
    if (engine::Button* button = closeButton.get())
        button->onClick.Add(
            [self] {
                if (NotEnoughtCurrencyWindow* window = self.get()) window->Close();
            },
            this);
}

void NotEnoughtCurrencyWindow::Open(CurrencyType currencyType, int notEnoughtCount, bool haveDelay) {
    // Leaves before any field is written, so a refused request keeps the earlier state. Without a
    // state controller the window opens.
    if (GameStateController* states = GameStateController::Instance())
        if (states->currentState == GameState::Battle) return;
    delay = haveDelay;
    targetCurrency = currencyType;
    currencyValue = notEnoughtCount;
    name = CurrencyDisplayName(currencyType);
    SetLocalized(titleText, titleKey, name);
    SetLocalized(buybuttonText, buybuttonKey, name);
    SetLocalized(descriptionText, descriptionKey, name);
    // The test is on the translated name, so it follows the active language. It must come after
    // SetLocalized, which would overwrite the fixed text.
    if (name == kChineseCoinName)
        if (engine::Text* text = descriptionText.get()) text->set_text(kChineseCoinDescription);
    if (UIPanel* shown = panel.get()) shown->Open();
}

void NotEnoughtCurrencyWindow::ShowVideo() {
    IRewardedVideo* video = rewardedVideo.get();
    if (!video) {
        if (!missingVideoLogged) engine::Log::Warning("NotEnoughtCurrencyWindow: no rewarded video to show");
        missingVideoLogged = true;
        return;
    }
    // Set before the request, so a video that pays during the call itself is still accepted.
    videoPending = true;
    engine::Ref<NotEnoughtCurrencyWindow> self(this);
    video->ShowReward(kVideoPosition, [self] {
        NotEnoughtCurrencyWindow* window = self.get();
        // One payment per request, whatever the video reports afterwards.
        if (!window || !window->videoPending) return;
        // Cleared before paying, so a repeated callback finds false and returns.
        window->videoPending = false;
        window->GetReward();
    });
}

void NotEnoughtCurrencyWindow::GetReward() {
    InventoryManager* inventory = InventoryManager::Instance();
    if (BagAbility* wallet = inventory ? inventory->playerBag.get() : nullptr) {
        // The amount does not depend on the shortage: lacking 250 coins still pays 10000.
        if (targetCurrency == CurrencyType::Soft)
            wallet->SoftCoin + kSoftReward;
        else
            wallet->HardCoin + kHardReward;
    }
    Close();
}

void NotEnoughtCurrencyWindow::Close() {
    if (UIPanel* shown = panel.get()) {
        shown->Close();
        shown->gameObject().SetActive(false);
    }
}

void FastBuyCurrencyWindow::Open(CurrencyType currencyType) {
    SetLocalized(title, titleKey, CurrencyDisplayName(currencyType));
    // The title is written first, so it is ready when the screen changes.
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kTrigger);
}

}  // namespace Tovarin
