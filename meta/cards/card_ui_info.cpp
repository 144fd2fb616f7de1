/*
 * Draws one card kind's stars and wires its button to select that card in the window.
 */
#include "meta/cards/card_ui_info.h"

#include "engine/ui/button.h"
#include "meta/cards/cards_window.h"

namespace Tovarin {

void CardUIInfo::Awake() {
    // Star i is lit while i < level, so level 2 lights stars 0 and 1.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::GameObject* star = stars[i].get()) star->SetActive(static_cast<int>(i) < level);
}

void CardUIInfo::Setup(CardsWindow* cardsWindow, int id) {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    // Drops earlier listeners, so repeated calls leave one selection per click.
    button->onClick.Clear();
    engine::Ref<CardsWindow> window(cardsWindow);
    button->onClick.Add([window, id] {
        if (CardsWindow* target = window.get()) target->SelectCard(id);
    });
}

}  // namespace Tovarin
