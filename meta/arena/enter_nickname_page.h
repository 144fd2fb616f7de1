#pragma once

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// The nickname entry: prefilled with the player's current arena name; OK takes any non-empty text.
class EnterNicknamePage : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> okButton;

    // ---- state ----
    bool okButtonPressed = false;

    // Bound to the input's changes: OK is usable exactly while the text is not empty.
    void OnTextChanged();
    // Bound to OK: stores a non-empty nickname with the arena service and reports the press.
    void OnEnterText();

  protected:
    void Initialize() override;
    void OnEnable() override;

  private:
    bool wired = false;
};

}  // namespace Tovarin
