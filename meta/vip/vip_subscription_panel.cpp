/*
 * Presents the VIP status and the plans on the VIP page, its description panel and the shop tile.
 * A pressed plan button raises Clicked, the page hands that plan to the description panel and
 * reopens it, and being enabled makes the panel fill its texts. The page and the tile follow one
 * subscription unit from OnInitialized to OnDisposed and switch their objects whenever it raises
 * Changed. Scene references may be left unset; the step that needs one is then skipped.
 */
#include "meta/vip/vip_subscription_panel.h"

#include "shell/ui/ui_panel.h"

namespace Tovarin {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

// Replaces the value of a known name or appends a new one, then renders the text with the
// parameters held so far. A caller setting four parameters therefore renders four times, and the
// text is complete after the last. Without a text target the value is still kept.
void VIPLocalizedText::SetParameter(const std::string& name, const std::string& value) {
    bool found = false;
    for (auto& [parameter, held] : parameters)
        if (parameter == name) {
            held = value;
            found = true;
        }
    if (!found) parameters.emplace_back(name, value);
    if (engine::Text* target = text.get())
        target->set_text(engine::Localization::Instance().GetText(key, parameters));
}

void VIPSubscriptionButton::Awake() {
    if (engine::Button* target = button.get())
        target->onClick.Add(
            [self = engine::Ref<VIPSubscriptionButton>(this)] {
                if (VIPSubscriptionButton* pressed = self.get()) pressed->Clicked.Invoke(pressed);
            },
            this);
    // The price is copied once, when the button awakes, so the plan has to be assigned before its
    // object is first activated.
    if (engine::Text* price = priceText.get())
        if (subscription) price->set_text(subscription->localizedPrice);
}

std::string VIPSubscriptionDescriptionPanel::PeriodText(const Subscription& plan) {
    std::string text = engine::Localization::Instance().GetText(plan.timePeriod);
    const std::string from = "неделя";
    const std::string to = "неделю";
    // The search resumes behind the inserted word, so replaced text is not scanned again. A period
    // without the word comes back unchanged.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void VIPSubscriptionDescriptionPanel::Awake() {
    if (engine::Button* target = iapButton.get())
        target->onClick.Add(
            [self = engine::Ref<VIPSubscriptionDescriptionPanel>(this)] {
                VIPSubscriptionDescriptionPanel* panel = self.get();
                if (!panel) return;
                // With no VIP unit or no plan the subscribe step is skipped, but the panel closes
                // all the same.
                if (VIPSubscription* vip = VIPSubscription::Instance())
                    if (panel->targetSubscription) vip->Subscribe(*panel->targetSubscription);
                panel->Close();
            },
            this);
}

// Runs at each activation and reads the plan at that moment, so targetSubscription must be set
// before the object is shown. Without a plan the texts keep what they had.
void VIPSubscriptionDescriptionPanel::OnEnable() {
    if (!targetSubscription) return;
    const Subscription& plan = *targetSubscription;
    const std::string timePeriod = engine::Localization::Instance().GetText(plan.subscriptionTimePeriod);
    const std::string period = PeriodText(plan);
    for (const auto& holder : localizes) {
        VIPLocalizedText* target = holder.get();
        if (!target) continue;
        target->SetParameter(kTimePeriodParameter, timePeriod);
        target->SetParameter(kPeriodParameter, period);
        target->SetParameter(kPriceParameter, plan.localizedPrice);
        target->SetParameter(kStoreParameter, kStore);
    }
}

void VIPSubscriptionDescriptionPanel::Open() {
    if (UIPanel* panel = gameObject().GetComponent<UIPanel>()) {
        // The object has to be active before a UIPanel on it is opened. Without such a panel,
        // activating the object is all that opening means.
        if (!gameObject().activeSelf()) gameObject().SetActive(true);
        panel->Open();
        return;
    }
    gameObject().SetActive(true);
}

void VIPSubscriptionDescriptionPanel::Close() {
    if (UIPanel* panel = gameObject().GetComponent<UIPanel>()) {
        panel->Close();
        return;
    }
    gameObject().SetActive(false);
}

void VIPSubscriptionPanel::Initialize() {
    LifetimeBehaviour::Initialize();
    // A second Initialize must not add the handlers again, or one press would run OnPlanClicked
    // twice.
    if (wired) return;
    wired = true;
    for (const auto& held : subscriptionButtons)
        if (VIPSubscriptionButton* button = held.get())
            button->Clicked.Add<&VIPSubscriptionPanel::OnPlanClicked>(this);
}

void VIPSubscriptionPanel::OnPlanClicked(VIPSubscriptionButton* button) {
    VIPSubscriptionDescriptionPanel* panel = descriptionPanel.get();
    if (!button || !panel) return;
    // Set before Open, because OnEnable reads the plan while the panel is being activated.
    panel->targetSubscription = button->subscription;
    // Shown again, so the texts follow the new plan.
    if (panel->gameObject().activeSelf()) panel->gameObject().SetActive(false);
    panel->Open();
}

void VIPSubscriptionPanel::OnInitialized(VIPSubscription* initialized) {
    // Hearing of the same unit again changes nothing, so its handler is not added twice. A
    // different unit takes over once the old one has been let go.
    if (!initialized || vip.get() == initialized) return;
    if (VIPSubscription* old = vip.get()) old->Changed().Remove<&VIPSubscriptionPanel::OnChanged>(this);
    vip = initialized;
    initialized->Changed().Add<&VIPSubscriptionPanel::OnChanged>(this);
    // Changed reports later evaluations only, so the present status is applied by hand.
    OnChanged(initialized);
}

void VIPSubscriptionPanel::OnDisposed(VIPSubscription* disposed) {
    // The disposal of a unit that has already been replaced is ignored and leaves the current one
    // connected.
    if (!disposed || vip.get() != disposed) return;
    disposed->Changed().Remove<&VIPSubscriptionPanel::OnChanged>(this);
    vip = engine::Ref<VIPSubscription>();
}

void VIPSubscriptionPanel::OnChanged(IVipSubscription* changed) {
    const bool subscribed = changed && changed->IsSubscribed();
    Show(subscribeObject, !subscribed);
    Show(subscribedObject, subscribed);
    // Without VIP the plan buttons keep their last state. With it, a button shows only if its own
    // plan is marked, and one with no plan is hidden.
    if (!subscribed) return;
    for (const auto& held : subscriptionPlans)
        if (VIPSubscriptionButton* button = held.get())
            button->gameObject().SetActive(button->subscription && button->subscription->IsSubscribed());
}

// Follows the same rules as the VIP page: one unit at a time, no double handler, and the present
// status applied at once.
void VIPSubscriptionShopPanel::OnInitialized(VIPSubscription* initialized) {
    if (!initialized || vip.get() == initialized) return;
    if (VIPSubscription* old = vip.get()) old->Changed().Remove<&VIPSubscriptionShopPanel::OnChanged>(this);
    vip = initialized;
    initialized->Changed().Add<&VIPSubscriptionShopPanel::OnChanged>(this);
    OnChanged(initialized);
}

void VIPSubscriptionShopPanel::OnDisposed(VIPSubscription* disposed) {
    if (!disposed || vip.get() != disposed) return;
    disposed->Changed().Remove<&VIPSubscriptionShopPanel::OnChanged>(this);
    vip = engine::Ref<VIPSubscription>();
}

// A null sender counts as not subscribed, so the offer is shown.
void VIPSubscriptionShopPanel::OnChanged(IVipSubscription* changed) {
    const bool subscribed = changed && changed->IsSubscribed();
    Show(subscribedObject, subscribed);
    Show(subscribeObject, !subscribed);
}

}  // namespace Tovarin
