/*
 * Lets a VIP player double the game speed with a button. Three things must agree before the speed
 * changes: the ability is active, the stored setting is on and a war is running; so the modifier
 * is revisited when the setting is toggled, when VIP is gained and when a war starts or ends. The
 * subscription and the war manager arrive through separate lifetime callbacks, and the code copes
 * with either being absent.
 */
#include "battle/team/speed_up_ability.h"

#include "engine/storage/settings_store.h"
#include "frameworks/units/active_component_extensions.h"
#include "shell/clock/game_time_controller.h"

namespace Tovarin {

bool SpeedUpAbility::IsSpeedingUp() const {
    return IsActive() && engine::SettingsStore::Current().GetInt(kSpeedUpKey, 0) != 0;
}

void SpeedUpAbility::SetSpeedingUp(bool value) {
    engine::SettingsStore::Current().SetInt(kSpeedUpKey, value ? 1 : 0);
}

void SpeedUpAbility::OnClick() {
    if (IsActive())
        ToggleAutoUseAbility();
    else
        ToggleVIPDescription();
}

void SpeedUpAbility::ToggleAutoUseAbility() {
    IVipSubscription* vip = subscription.get();
    // The ability stays active after VIP is lost, so a click can still arrive here without a
    // subscription and must change nothing.
    if (!vip || !vip->IsSubscribed()) return;
    bool speedingUp = !IsSpeedingUp();
    SetSpeedingUp(speedingUp);
    // Outside a war just the setting changes; OnStarted applies it when the next war begins.
    if (WarRunning()) {
        if (speedingUp)
            GameTimeController::AddModifier(this, kFactor);
        else
            GameTimeController::RemoveModifier(this);
    }
    RefreshView();
}

void SpeedUpAbility::ToggleVIPDescription() {
    UIPanel* panel = vipDescription.get();
    if (!panel) return;
    if (panel->gameObject().activeSelf())
        panel->Close();
    else
        panel->Open();
}

void SpeedUpAbility::RefreshView() {
    engine::Image* image = buttonImage.get();
    if (!image) return;
    if (IsActive())
        image->sprite = IsSpeedingUp() ? on : off;
    else
        image->sprite = disabled;
}

void SpeedUpAbility::OnChanged(IVipSubscription* changed) {
    // Null comes in from OnStarted when no subscription is known.
    if (!changed || !changed->IsSubscribed()) return;
    // Losing VIP later keeps the activator.
    UnitFramework::ActiveComponentExtensions::AddActivator(this, this);
    if (UIPanel* panel = vipDescription.get()) panel->gameObject().SetActive(false);
    RefreshView();
    // VIP gained in mid-war takes effect at once if the stored setting was already on.
    if (IsSpeedingUp() && WarRunning()) GameTimeController::AddModifier(this, kFactor);
}

void SpeedUpAbility::OnInitialized(IVipSubscription* initialized) {
    subscription = initialized;
    initialized->Changed().Add<&SpeedUpAbility::OnChanged>(this);
    // A subscription that is already active may raise no change, so its state is applied by hand.
    if (initialized->IsSubscribed()) OnChanged(initialized);
}

void SpeedUpAbility::OnDisposed(IVipSubscription* disposed) {
    disposed->Changed().Remove<&SpeedUpAbility::OnChanged>(this);
    if (subscription.get() == disposed) subscription = UnitFramework::InterfaceRef<IVipSubscription>();
}

void SpeedUpAbility::OnInitialized(WarManager* initialized) {
    warManager = initialized;
    initialized->Started.Add<&SpeedUpAbility::OnStarted>(this);
    initialized->Ended.Add<&SpeedUpAbility::OnEnded>(this);
}

void SpeedUpAbility::OnDisposed(WarManager* disposed) {
    disposed->Started.Remove<&SpeedUpAbility::OnStarted>(this);
    disposed->Ended.Remove<&SpeedUpAbility::OnEnded>(this);
    if (warManager.get() == disposed) warManager = engine::Ref<WarManager>();
}

IVipSubscription* SpeedUpAbility::Subscription() const {
    return subscription.get();
}

void SpeedUpAbility::OnStarted(WarManager*) {
    // Runs first because IsSpeedingUp is false until the ability is active, and OnChanged is what
    // adds the activator.
    OnChanged(subscription.get());
    if (IsSpeedingUp())
        GameTimeController::AddModifier(this, kFactor);
    else
        GameTimeController::RemoveModifier(this);
}

void SpeedUpAbility::OnEnded(WarManager*) {
    // The modifier goes but the stored setting stays, so a choice of double speed applies again in
    // the next war.
    GameTimeController::RemoveModifier(this);
}

bool SpeedUpAbility::WarRunning() const {
    WarManager* war = warManager.get();
    return war && war->IsWarRunning();
}

void SpeedUpAbility::Initialize() {
    Ability<TeamCharacter>::Initialize();
    if (engine::Button* clicked = button.get()) {
        clicked->onClick.Add<&SpeedUpAbility::OnClick>(this);
        // Kept so that Dispose detaches from the button that was actually bound.
        boundButton = clicked;
    }
    RefreshView();
}

void SpeedUpAbility::Dispose() {
    if (engine::Button* clicked = boundButton.get()) clicked->onClick.Remove<&SpeedUpAbility::OnClick>(this);
    boundButton = engine::Ref<engine::Button>();
    Ability<TeamCharacter>::Dispose();
}

void SpeedUpAbility::OnActivated() {
    Ability<TeamCharacter>::OnActivated();
    RefreshView();
}

void SpeedUpAbility::OnDeactivated() {
    Ability<TeamCharacter>::OnDeactivated();
    RefreshView();
}

}  // namespace Tovarin
