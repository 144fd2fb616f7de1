/*
 * Turns left-button pointer clicks into Click(), which raises onClick only while active and
 * interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Click() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Click();
}

}  // namespace engine
