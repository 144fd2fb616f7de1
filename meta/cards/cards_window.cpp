/*
 * Runs the card shop's strip: it highlights one card kind, shows its price and rarity chances, and
 * buys it through CardsManager. previousCard links the methods, as SelectCard writes it and
 * BuyCard and OnEnable read it. Start has to collect the strip items before a selection can
 * highlight one.
 */
#include "meta/cards/cards_window.h"

#include <string>

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "meta/cards/cards_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void CardsWindow::Start() {
    cardsUIInfos.clear();
    for (CardUIInfo* info : gameObject().GetComponentsInChildren<CardUIInfo>(true))
        cardsUIInfos.emplace_back(info);
    // The position in the found order becomes the card id, so it must match the order of
    // CardsManager::cards.
    for (size_t i = 0; i < cardsUIInfos.size(); ++i) cardsUIInfos[i]->Setup(this, static_cast<int>(i));
    started = true;
    SelectCard(0);
    RefreshStrip();
}

void CardsWindow::OnEnable() {
    // Before Start there are no strip items to select; Start makes the first selection itself.
    if (!started) return;
    SelectCard(previousCard);
    RefreshStrip();
}

void CardsWindow::RefreshStrip() {
    CardsManager* cards = CardsManager::Instance();
    const bool onLadder = cards && cards->boughtCardCount < static_cast<int>(cards->cardPrices.size());
    // During the ladder the price ignores the card kind, so only the first item is offered.
    // Without a manager the whole strip shows.
    for (size_t i = 0; i < cardsUIInfos.size(); ++i)
        if (CardUIInfo* info = cardsUIInfos[i].get()) info->gameObject().SetActive(i == 0 || !onLadder);
}

void CardsWindow::SelectCard(int idCard) {
    auto kindAt = [this](int id) -> CardUIInfo* {
        if (id < 0 || id >= static_cast<int>(cardsUIInfos.size())) return nullptr;
        return cardsUIInfos[static_cast<size_t>(id)].get();
    };
    // The shrink is requested before the growth below, so reselecting the same card ends with the
    // growth as the latest request.
    if (CardUIInfo* previous = kindAt(previousCard))
        engine::TweenScale(previous->transform(), kIdleScale, kTweenDuration);
    if (engine::ScrollRect* strip = cardsScrollRect.get()) {
        engine::RectTransform* content = strip->content.get();
        auto* grid = content ? content->gameObject().GetComponent<engine::GridLayoutGroup>() : nullptr;
        const float width = content ? content->rect().width : 0.0f;
        // An empty strip has no width to scroll over.
        if (grid && width > 0) {
            // One item's share of the content width times the id: spacing 20, cell 180 and width
            // 1000 give 0.4 for card 2.
            const float to = (grid->spacing.x + grid->cellSize.x) / width * static_cast<float>(idCard);
            // The tween runs on after this call, so its callbacks check a Ref instead of holding a
            // raw pointer.
            engine::Ref<engine::ScrollRect> target(strip);
            engine::Tweens::To<float>(
                strip, [target] { return target ? target->horizontalNormalizedPosition() : 0.0f; },
                [target](float value) {
                    if (engine::ScrollRect* scroll = target.get())
                        scroll->set_horizontalNormalizedPosition(value);
                },
                to, kTweenDuration);
        }
    }
    if (CardUIInfo* selected = kindAt(idCard))
        engine::TweenScale(selected->transform(), kSelectedScale, kTweenDuration);
    previousCard = idCard;

    CardsManager* cards = CardsManager::Instance();
    if (!cards) return;
    if (engine::Text* text = price.get()) {
        text->set_text(std::to_string(cards->GetPrice(idCard)));
        text->set_color(cards->CanBuy(idCard) ? engine::Color::white : engine::Color::red);
    }
    if (idCard < 0 || idCard >= static_cast<int>(cards->cards.size())) return;
    const std::vector<int>& chances = cards->cards[static_cast<size_t>(idCard)].rareChance;
    // The shorter list sets the limit; surplus texts keep their old content.
    for (size_t i = 0; i < chances.size() && i < rareText.size(); ++i)
        if (engine::Text* text = rareText[i].get()) text->set_text(std::to_string(chances[i]) + "%");
}

void CardsWindow::BuyCard() {
    CardsManager* cards = CardsManager::Instance();
    if (!cards) return;
    if (!cards->CanBuy(previousCard)) {
        const int cost = cards->GetPrice(previousCard);
        InventoryManager* inventory = InventoryManager::Instance();
        BagAbility* wallet = inventory ? inventory->playerBag.get() : nullptr;
        if (NotEnoughtCurrencyWindow* shortage = NotEnoughtCurrencyWindow::Instance())
            shortage->Open(CurrencyType::Soft, wallet ? wallet->SoftCoin.Debt(cost) : cost, true);
        return;
    }
    // CardsManager::BuyCard leaves or restores the count when it refuses, so an unchanged count
    // means no purchase.
    const int bought = cards->boughtCardCount;
    cards->BuyCard(previousCard);
    // Nothing could be drawn: no card to show.
    if (cards->boughtCardCount == bought) return;
    // The fiftieth purchase ends the ladder, and this call then reveals the other card kinds.
    RefreshStrip();
    if (UIStateController* screens = gameObject().GetComponentInParent<UIStateController>())
        screens->SetTrigger(CardsManager::kNewCardTrigger);
}

}  // namespace Tovarin
