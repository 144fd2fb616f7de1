/*
 * Drives a button that flips a stored on/off setting and mirrors it in an icon, a caption and a
 * one-time hint. The settings store is the single source of the choice; the view is redrawn from
 * it after a click and on activation or deactivation. The click handler is attached in Initialize
 * and detached in Dispose.
 */
#include "battle/team/auto_ability.h"

#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"

namespace Tovarin {

bool AutoAbility::IsAutoUse() const {
    // An inactive ability reads as off while the stored choice stays untouched, so it returns with
    // activation.
    return IsActive() && engine::SettingsStore::Current().GetInt(kAutoUseKey, 0) != 0;
}

void AutoAbility::SetAutoUse(bool value) {
    engine::SettingsStore::Current().SetInt(kAutoUseKey, value ? 1 : 0);
}

void AutoAbility::ToggleAutoUseAbility() {
    SetAutoUse(!IsAutoUse());
    RefreshView();
    // This has to follow RefreshView, which shows the hint again as long as the tutorial key is
    // still 0; storing 1 next keeps later refreshes from bringing it back.
    if (engine::GameObject* hint = firstTime.get()) hint->SetActive(false);
    engine::SettingsStore::Current().SetInt(kTutorialKey, 1);
}

void AutoAbility::RefreshView() {
    engine::Localization& texts = engine::Localization::Instance();
    std::string onText = texts.GetText(kOnText);
    std::string offText = texts.GetText(kOffText);
    engine::Image* image = buttonImage.get();
    engine::Button* imageButton = image ? image->gameObject().GetComponent<engine::Button>() : nullptr;
    engine::Text* caption = autoCastText.get();
    if (IsActive()) {
        bool autoUse = IsAutoUse();
        if (imageButton) imageButton->set_enabled(true);
        if (image) image->sprite = autoUse ? on : off;
        if (caption) caption->set_text(autoUse ? onText : offText);
        if (engine::GameObject* hint = firstTime.get())
            hint->SetActive(engine::SettingsStore::Current().GetInt(kTutorialKey, 0) == 0);
    } else {
        if (imageButton) imageButton->set_enabled(false);
        if (image) image->sprite = disabled;
        if (caption) caption->set_text(offText);
    }
}

void AutoAbility::Initialize() {
    Ability<TeamCharacter>::Initialize();
    if (engine::Button* clicked = button.get()) {
        clicked->onClick.Add<&AutoAbility::ToggleAutoUseAbility>(this);
        // Remembered so that Dispose unsubscribes from this same button even if the public field
        // is reassigned meanwhile.
        boundButton = clicked;
    }
    RefreshView();
}

void AutoAbility::Dispose() {
    if (engine::Button* clicked = boundButton.get())
        clicked->onClick.Remove<&AutoAbility::ToggleAutoUseAbility>(this);
    boundButton = engine::Ref<engine::Button>();
    Ability<TeamCharacter>::Dispose();
}

void AutoAbility::OnActivated() {
    Ability<TeamCharacter>::OnActivated();
    if (engine::Image* image = buttonImage.get()) image->gameObject().SetActive(true);
    RefreshView();
}

void AutoAbility::OnDeactivated() {
    Ability<TeamCharacter>::OnDeactivated();
    if (engine::Image* image = buttonImage.get()) image->gameObject().SetActive(false);
    RefreshView();
}

}  // namespace Tovarin
