#pragma once

#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// The restore-purchases button: the game sells nothing to restore, so it hides itself when made; a click
// only makes it non-interactive until its object is disabled.
class RestorePurchasesButton : public LifetimeManagement::LifetimeBehaviour, public IInitializableUI {
  public:
    // ---- editor values ----
    engine::Ref<engine::Button> button;

  protected:
    void InitializeUI() override;
    void Construct() override;
    void Initialize() override;
    void OnDisable() override;

  private:
    bool wired = false;
};

}  // namespace Tovarin
