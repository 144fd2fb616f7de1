#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A push button. A pointer click (press and release on it) or Click() raises onClick, in the order
// the listeners were added, but only while the button is active and enabled and interactable
// (canvas groups included); otherwise nothing happens. onClick.Clear() removes every listener.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void Click();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
