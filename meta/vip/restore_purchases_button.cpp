/*
 * Hides its object on construction, and on a click makes the button non-interactive until
 * OnDisable turns it back on.
 */
#include "meta/vip/restore_purchases_button.h"

namespace Tovarin {

void RestorePurchasesButton::InitializeUI() {
    if (!IsLifetimeInitialized()) Pick();
}

void RestorePurchasesButton::Construct() {
    LifetimeBehaviour::Construct();
    gameObject().SetActive(false);
}

void RestorePurchasesButton::Initialize() {
    LifetimeBehaviour::Initialize();
    // Should Initialize run again, wired keeps a second click handler from being added; it stays
    // false while no button is set, so a later run can still connect one.
    if (wired) return;
    if (engine::Button* target = button.get()) {
        wired = true;
        target->onClick.Add(
            [self = engine::Ref<RestorePurchasesButton>(this)] {
                if (RestorePurchasesButton* restore = self.get())
                    if (engine::Button* pressed = restore->button.get()) pressed->set_interactable(false);
            },
            this);
    }
}

void RestorePurchasesButton::OnDisable() {
    if (engine::Button* target = button.get()) target->set_interactable(true);
}

}  // namespace Tovarin
