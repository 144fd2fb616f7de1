/*
 * Tracks whether the left button is held on a control and passes selection to the event system,
 * which holds the selected object; the control itself stores only its flags.
 */
#include "engine/ui/selectable.h"

#include "engine/input/event_system.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A request made while the event system is already changing its selection is dropped.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = eventData.eventSystem() ? eventData.eventSystem() : EventSystem::current())
            es->SetSelectedGameObject(&gameObject(), &eventData);
    }
    // Set even when the control is not interactable; only selection depends on that.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnSelect(BaseEventData&) {}
void Selectable::OnDeselect(BaseEventData&) {}

void Selectable::OnDisable() {
    pointerDown_ = false;
    // A hidden control must not keep holding the selection.
    EventSystem* es = EventSystem::current();
    // Another object's selection is left alone.
    if (es && es->currentSelectedGameObject() == &gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
}

}  // namespace engine
