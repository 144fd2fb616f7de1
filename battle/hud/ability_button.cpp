/*
 * Ties a button to a team ability: the ability's events show and hide the button's object, and
 * while it is enabled each update copies the reload and the text into the UI. SetAbility has to
 * come before initialization, which subscribes once only. The flag's button builds on the same
 * update to swap between one fill and several.
 */
#include "battle/hud/ability_button.h"

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void AbilityButton::UseAbility() {
    transform().set_localScale(engine::Vector3(kPressedScale, kPressedScale, kPressedScale));
    engine::TweenScale(transform(), 1.0f, kPressDuration);
    if (ITeamAbilityView* view = ability()) view->UseAbility();
    if (onUseAbility) onUseAbility();
}

void AbilityButton::InitializeUI() {
    if (isInitialized) return;
    // Set before subscribing, so a repeated call cannot add the handlers twice.
    isInitialized = true;
    if (ITeamAbilityView* view = ability()) {
        view->ViewActivated.Add<&AbilityButton::OnActivated>(this);
        view->ViewDeactivated.Add<&AbilityButton::OnDeactivated>(this);
        subscribed_ = view;
    }
    ApplyState();
    if (engine::Text* info = additionalInfo.get()) info->gameObject().SetActive(true);
}

void AbilityButton::Start() {
    ApplyState();
}

void AbilityButton::ApplyState() {
    const ITeamAbilityView* view = ability();
    // Hides a button without an ability too. Switching the object also starts or stops its updates
    // through OnEnable and OnDisable.
    gameObject().SetActive(view && view->IsAbilityActive());
}

void AbilityButton::OnActivated(ITeamAbilityView* view) {
    (void)view;
    gameObject().SetActive(true);
}

void AbilityButton::OnDeactivated(ITeamAbilityView* view) {
    (void)view;
    gameObject().SetActive(false);
}

void AbilityButton::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void AbilityButton::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void AbilityButton::OnDestroy() {
    TimeManagement::DisableUpdates(this);
    // ability() gives null once the ability object is gone, so the stored pointer is used only
    // while its target still lives and is still the button's ability.
    if (ITeamAbilityView* view = subscribed_ && ability() == subscribed_ ? subscribed_ : nullptr) {
        view->ViewActivated.Remove<&AbilityButton::OnActivated>(this);
        view->ViewDeactivated.Remove<&AbilityButton::OnDeactivated>(this);
    }
    subscribed_ = nullptr;
}

void AbilityButton::OnUpdate() {
    UpdateButton();
}

void AbilityButton::UpdateButton() {
    const ITeamAbilityView* view = ability();
    if (!view) return;
    if (engine::Image* fill = cooldownFill.get()) fill->set_fillAmount(view->NormalizedCooldown());
    if (engine::Text* info = additionalInfo.get()) info->set_text(view->AdditionalInfo());
}

void FlagAbilityButton::OnEnable() {
    AbilityButton::OnEnable();
    // Asked again each time the button is enabled; an unset callback counts as no subscription.
    const bool vip = isVipSubscribed && isVipSubscribed();
    if (engine::Image* avatar = warriorAvatar.get()) avatar->sprite = vip ? vipWarriorSprite : warriorSprite;
}

void FlagAbilityButton::UpdateButton() {
    AbilityButton::UpdateButton();
    const ITeamAbilityView* view = ability();
    if (!view) return;
    engine::Image* fill = cooldownFill.get();
    if (view->AdditionalInfo() != "0") {
        // The images are switched only on the change of mode, not on every frame.
        if (!isSub) {
            if (fill) fill->set_enabled(false);
            for (const auto& sub : subCooldownFills)
                if (sub) sub->set_enabled(true);
            isSub = true;
        }
        // The base update has just written the reload into the fill, so a reload of 0.25 gives a
        // progress of 0.75.
        const float progress = 1.0f - (fill ? fill->fillAmount() : 0.0f);
        for (const auto& sub : subCooldownFills)
            if (sub) sub->set_fillAmount(progress);
    } else if (isSub) {
        if (fill) fill->set_enabled(true);
        for (const auto& sub : subCooldownFills)
            if (sub) sub->set_enabled(false);
        isSub = false;
    }
}

}  // namespace Tovarin
