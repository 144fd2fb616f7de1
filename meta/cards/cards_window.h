#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "meta/cards/card_ui_info.h"
#include "meta/cards/i_cards_window.h"
#include "meta/editor/squad_card_ui_info.h"

namespace Tovarin {

// The card shop: a horizontal strip of card kinds, the selected kind's price and rarity chances, and the
// purchase of the selected kind. While the price ladder runs only the first kind is offered.
class CardsWindow : public engine::Behaviour, public ICardsWindow {
  public:
    static constexpr float kTweenDuration = 0.25f;
    static constexpr float kSelectedScale = 1.0f;
    static constexpr float kIdleScale = 0.75f;

    // ---- editor values ----
    // The strip; its content carries a grid layout.
    engine::Ref<engine::ScrollRect> cardsScrollRect;
    // Found among the window's children on the first frame.
    std::vector<engine::Ref<CardUIInfo>> cardsUIInfos;
    // The selected card id.
    int previousCard = 0;
    engine::Ref<engine::Text> price;
    // One per rarity.
    std::vector<engine::Ref<engine::Text>> rareText;
    engine::Ref<SquadCardUIInfo> newCardInfo;

    void SelectCard(int idCard);
    // Buys the selected card, or opens the coin shortage window.
    void BuyCard() override;
    int PreviousCard() const override { return previousCard; }
    // Kinds past the first are hidden while the ladder runs.
    void RefreshStrip();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    bool started = false;
};

}  // namespace Tovarin
