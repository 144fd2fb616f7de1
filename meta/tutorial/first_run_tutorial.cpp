#include "meta/tutorial/first_run_tutorial.h"

#include "engine/anim/animator.h"
#include "engine/storage/settings_store.h"
#include "engine/time/time.h"
#include "shell/clock/game_time_controller.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

bool FirstRunTutorial::IsFirstRun() const {
    return TutorialLevel() == 0 && engine::SettingsStore::Current().GetInt(kFirstRunKey, 1) == 1;
}

void FirstRunTutorial::SetIsFirstRun(bool value) {
    if (!value) engine::SettingsStore::Current().SetInt(kFirstRunKey, 0);
}

void FirstRunTutorial::Initialize() {
    Ability<Tutorial>::Initialize();
    if (!IsFirstRun()) return;
    GameTimeController::AddModifier(this, 0);
    paused = true;
    // Straight on the graph: the controller's lock would hold a trigger back.
    UIStateController* screens = UIStateController::Instance();
    if (engine::Animator* graph = screens ? screens->animator() : nullptr) graph->SetTrigger(kGraphTrigger);
    startFrame = engine::Time::frameCount();
    running = true;
}

void FirstRunTutorial::PassiveAct() {
    if (!running || engine::Time::frameCount() <= startFrame) return;
    if (paused) {
        GameTimeController::RemoveModifier(this);
        paused = false;
    }
    UIStateController* screens = UIStateController::Instance();
    if (!screens) return;
    // A trigger set before the graph entered its first page was cleared by that entry; the graph must
    // reach the setup page too, or its page behaviours (game state, army control) never run.
    engine::Animator* graph = screens->animator();
    if (graph && graph->GetCurrentStateName() == kGraphStart && !graph->GetTrigger(kGraphTrigger))
        graph->SetTrigger(kGraphTrigger);
    screens->SetState(kSetupPage);
    UIStateController::State* shown = screens->CurrentState();
    if (!shown || shown->name != kSetupPage) return;
    if (graph && graph->GetCurrentStateName() != kSetupPage) return;
    SetIsFirstRun(false);
    running = false;
}

void FirstRunTutorial::Dispose() {
    if (paused) GameTimeController::RemoveModifier(this);
    paused = false;
    running = false;
    Ability<Tutorial>::Dispose();
}

}  // namespace Tovarin
