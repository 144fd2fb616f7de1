/*
 * Polls the war on every update while enabled and touches the button only when the wanted state
 * changes. The war manager comes in through OnInitialized and goes out through OnDisposed; with
 * none known, the button counts as not tappable.
 */
#include "meta/battlefield/pause_button.h"

#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void PauseButton::InitializeUI() {
    // Set up with the screens, so the war manager is known before the page first opens.
    Pick();
}

void PauseButton::OnInitialized(WarManager* initialized) {
    warManager = initialized;
}

void PauseButton::OnDisposed(WarManager* disposed) {
    // A late disposal of an older manager must not clear a newer one.
    if (warManager.get() == disposed) warManager.reset();
}

void PauseButton::OnEnable() {
    Refresh();
    TimeManagement::EnableUpdates(this);
}

void PauseButton::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void PauseButton::OnUpdate() {
    Refresh();
}

bool PauseButton::WantedInteractable() const {
    const WarManager* war = warManager.get();
    return war && war->IsWarRunning() && war->playerCharacters.Count() > 0 && war->botCharacters.Count() > 0;
}

void PauseButton::Refresh() {
    const bool wanted = WantedInteractable();
    if (wanted == interactableEnabled) return;
    interactableEnabled = wanted;
    if (engine::Button* target = button.get()) target->set_interactable(wanted);
}

}  // namespace Tovarin
