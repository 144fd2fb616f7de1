/*
 * Turns clicks on a button into triggers of the screen graph, but only while the surrounding panel
 * is open. Awake fills the missing links, attaches the click handlers and subscribes to the panel,
 * whose Closed and Revealed events then switch the button off and on. A click passes through
 * OnButtonClick to the controller, which drops it during the switch lock.
 */
#include "shell/ui/ui_panel_button.h"

#include "engine/core/log.h"
#include "engine/time/player_registry.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Held per player, so each running game has its own sound callback.
struct ClickSound {
    UIPanelButton::ClickSoundPlayer playSFX;
};

}  // namespace

void UIPanelButton::SetPlaySFX(ClickSoundPlayer playSFX) {
    if (ClickSound* sound = engine::PerPlayer<ClickSound>()) sound->playSFX = std::move(playSFX);
}

void UIPanelButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (!uiStateController) uiStateController = GetComponentInParent<UIStateController>();
    // The clip is tested once, here, so it must be set before the button wakes. This handler is
    // independent of isActive: Deactivate and lockAutoActivate leave the sound working.
    if (onClickSFX && button) button->onClick.Add<&UIPanelButton::PlayClickSound>(this);
    Activate();
    panel_ = GetComponentInParent<UIPanel>();
    if (UIPanel* panel = panel_.get()) {
        panel->Closed.Add<&UIPanelButton::OnPanelClosed>(this);
        panel->Revealed.Add<&UIPanelButton::OnPanelRevealed>(this);
    }
}

void UIPanelButton::PlayClickSound() {
    if (!onClickSFX) return;
    const engine::Player* player = engine::Player::Current();
    const ClickSound* sound = player ? player->FindService<ClickSound>() : nullptr;
    if (sound && sound->playSFX) sound->playSFX(onClickSFX);
}

void UIPanelButton::OnPanelClosed(UIPanel* panel) {
    (void)panel;
    if (engine::Button* b = button.get()) b->set_interactable(false);
}

void UIPanelButton::OnPanelRevealed(UIPanel* panel) {
    (void)panel;
    if (engine::Button* b = button.get()) b->set_interactable(true);
}

void UIPanelButton::Activate() {
    // Re-targeted before it woke (a window filled while its page is still closed): find the button now,
    // or the click would never be heard.
    if (!button) button = GetComponent<engine::Button>();
    // The flag is set even when the lock or a missing button kept the handler off, so attaching
    // later takes Deactivate first.
    if (!isActive && !lockAutoActivate)
        if (engine::Button* b = button.get()) b->onClick.Add<&UIPanelButton::OnButtonClick>(this);
    isActive = true;
}

void UIPanelButton::Deactivate() {
    if (isActive)
        if (engine::Button* b = button.get()) b->onClick.Remove<&UIPanelButton::OnButtonClick>(this);
    isActive = false;
}

void UIPanelButton::OnButtonClick() {
    UIPanel* panel = panel_.get();
    if (!panel) {
        engine::Log::Error("UIPanelButton on \"" + name() + "\" is not inside a UIPanel");
        return;
    }
    // Closing panels stay active while they animate, so the state is tested too.
    if (panel->state != UIPanel::State::IsOpen) return;
    UIStateController* controller = uiStateController.get();
    if (!controller) {
        engine::Log::Error("UIPanelButton on \"" + name() + "\" has no UIStateController to fire \"" +
                           openPanelName + "\"");
        return;
    }
    controller->SetTrigger(openPanelName);
}

}  // namespace Tovarin
