#pragma once

#include "engine/core/game_object.h"
#include "engine/input/event_handlers.h"

namespace engine {

class Graphic;

// Base of the controls the player operates. A control takes input only while it is active and enabled,
// its own interactable flag is set and no enabled canvas group above it forbids interaction. Pressing
// it with the pointer selects it in the event system; it gives the selection up when disabled.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    // The own flag and the canvas groups; not the object's activity (see IsActive).
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    Ref<Graphic> targetGraphic;

    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Whether the pointer is held on this control right now.
    bool isPointerDown() const { return pointerDown_; }

  protected:
    Selectable() = default;
    void OnDisable() override;

  private:
    bool interactable_ = true;
    bool pointerDown_ = false;
};

}  // namespace engine
