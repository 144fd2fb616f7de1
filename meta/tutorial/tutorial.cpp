/*
 * Picks the opening screen for a new or a returning player and supplies the campaign level the
 * steps test.
 */
#include "meta/tutorial/tutorial.h"

#include "engine/storage/settings_store.h"
#include "meta/campaign/levels_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

int TutorialLevel() {
    LevelsManager* levels = LevelsManager::Instance();
    return levels ? levels->CurrentLevel() : 0;
}

bool Tutorial::HasTutorialStarted() const {
    // Either sign is enough: level 3 with nothing stored counts as started, and so does level 0
    // with a stored 1.
    return TutorialLevel() != 0 || engine::SettingsStore::Current().GetInt(kStartedKey, 0) != 0;
}

void Tutorial::SetHasTutorialStarted(bool value) {
    engine::SettingsStore::Current().SetInt(kStartedKey, value ? 1 : 0);
}

void Tutorial::Initialize() {
    Unit::Initialize();
    UIStateController* screens = UIStateController::Instance();
    if (HasTutorialStarted()) {
        if (screens) screens->SetTrigger(kReturningTrigger);
        return;
    }
    // Stored only after the check above; written earlier, it would make a first launch look like a
    // return.
    SetHasTutorialStarted(true);
    if (screens) screens->SetTrigger(kFirstLaunchTrigger);
}

}  // namespace Tovarin
