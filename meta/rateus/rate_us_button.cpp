#include "meta/rateus/rate_us_button.h"

namespace Tovarin {

void RateUsButton::InitializeUI() {
    // Set up with the screens, so the button hides before its page is first shown.
    if (!IsLifetimeInitialized()) Pick();
}

void RateUsButton::Initialize() {
    LifetimeBehaviour::Initialize();
    // The scene sets the button after creating this component, so the listener waits for the first
    // initialization. It does nothing of its own: the button's navigation is authored.
    if (!click_.connected())
        if (engine::Button* target = button.get()) click_ = target->onClick.Add([] {});
    Refresh();
}

void RateUsButton::Destroy() {
    click_.Disconnect();
    LifetimeBehaviour::Destroy();
}

void RateUsButton::OnInitialized(RateUsPage* page) {
    if (!page) return;
    rateUsPage = page;
    if (!page->Changed.Contains<&RateUsButton::OnPageChanged>(this))
        page->Changed.Add<&RateUsButton::OnPageChanged>(this);
    Refresh();
}

void RateUsButton::OnDisposed(RateUsPage* page) {
    if (!page) return;
    page->Changed.Remove<&RateUsButton::OnPageChanged>(this);
    if (rateUsPage.get() == page) rateUsPage.reset();
}

void RateUsButton::OnPageChanged(RateUsPage*) {
    Refresh();
}

void RateUsButton::Refresh() {
    const RateUsPage* page = rateUsPage.get();
    gameObject().SetActive(page && page->CanOpen());
}

}  // namespace Tovarin
