/*
 * The restart button is wired from Initialize to Dispose, while the bot side is watched only
 * between OnEnable and OnDisable. Both paths leave the page through a trigger on the screen state
 * controller.
 */
#include "meta/battlefield/pause_page.h"

#include "battle/army/army_field_ability.h"
#include "battle/flow/war_manager.h"
#include "frameworks/time/updatable_extensions.h"
#include "meta/battlefield/battle_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

void FireScreenTrigger(const char* trigger) {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(trigger);
}

}  // namespace

void PausePage::Initialize() {
    LifetimeBehaviour::Initialize();
    if (engine::Button* button = restartButton.get()) {
        button->onClick.Add<&PausePage::RestartGame>(this);
        // Remembered so that Dispose detaches from the button that got the handler, even if
        // restartButton has changed since.
        subscribedButton = button;
    }
}

void PausePage::Dispose() {
    if (engine::Button* button = subscribedButton.get())
        button->onClick.Remove<&PausePage::RestartGame>(this);
    subscribedButton.reset();
    LifetimeBehaviour::Dispose();
}

void PausePage::OnEnable() {
    TimeManagement::EnableUpdates(this);
}

void PausePage::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void PausePage::OnUpdate() {
    WarManager* war = WarManager::Instance();
    // Repeats on each update while the count stays 0.
    if (war && war->botCharacters.Count() == 0) FireScreenTrigger(kBackTrigger);
}

void PausePage::RestartGame() {
    Restarting.Invoke(this);
    FireScreenTrigger(kRestartTrigger);
    if (WarManager* war = WarManager::Instance()) war->CancelWar();
    BattleManager* manager = BattleManager::Instance();
    // A missing player team or field ability skips only the unlocking; the layout below still runs
    // as long as there is a manager.
    TeamCharacter* team = manager ? manager->player.get() : nullptr;
    if (ArmyFieldAbility* field = team ? team->GetAbility<ArmyFieldAbility>() : nullptr) field->SetupCells();
    if (manager) manager->UpdateStages();
}

}  // namespace Tovarin
