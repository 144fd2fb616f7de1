#pragma once

#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/rateus/rate_us_page.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// The menu button of the rate-us prompt: its object is visible exactly while the prompt may be opened
// (RateUsPage::CanOpen), checked again whenever the page saves. Where it leads is the scene's business.
class RateUsButton : public LifetimeManagement::LifetimeBehaviour,
                     public IInitializableUI,
                     public LifetimeManagement::ILifetimePerceiver<RateUsPage> {
  public:
    // ---- editor values ----
    engine::Ref<engine::Button> button;

    // ---- state ----
    engine::Ref<RateUsPage> rateUsPage;

    void OnInitialized(RateUsPage* page) override;
    void OnDisposed(RateUsPage* page) override;

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Destroy() override;

  private:
    void OnPageChanged(RateUsPage* page);
    void Refresh();

    engine::Connection click_;
};

}  // namespace Tovarin
