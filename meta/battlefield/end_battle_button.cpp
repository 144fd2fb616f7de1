/*
 * A click runs in a fixed order: the live fields are unlocked, the battle manager resets and lays
 * out the stage, and only then do the screens move. The kind of the manager's enemy source picks
 * both the graph trigger and the canvas page. Listeners of EndBattleClicked come last, so they see
 * the battlefield already reset.
 */
#include "meta/battlefield/end_battle_button.h"

#include <vector>

#include "battle/army/army_field_ability.h"
#include "engine/anim/animator.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/battle_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Straight on the graph: the screen switch lock must not swallow the way back.
void FireOnScreenGraph(const std::string& trigger) {
    UIStateController* screens = UIStateController::Instance();
    engine::Animator* graph = screens ? screens->animator() : nullptr;
    if (graph) graph->SetTrigger(trigger);
}

}  // namespace

void EndBattleButton::OnEndBattleClick() {
    // The list is copied into handles first and each handle is checked before use, so fields that
    // leave or join while SetupCells runs do not disturb the loop.
    if (auto* fields = LifetimeManagement::Lifetime::GetList<ArmyFieldAbility>()) {
        std::vector<engine::Ref<ArmyFieldAbility>> live;
        for (ArmyFieldAbility* field : fields->ToList()) live.emplace_back(field);
        for (const engine::Ref<ArmyFieldAbility>& field : live)
            if (ArmyFieldAbility* target = field.get()) target->SetupCells();
    }

    BattleManager* manager = BattleManager::Instance();
    ArmySetupSource* source = nullptr;
    if (manager) {
        manager->OnWinButtonClick();
        manager->UpdateStages();
        source = manager->EnemySetupSource();
    }

    const ArmySetupSourceKind kind = source ? source->Kind() : ArmySetupSourceKind::Other;
    // Doubles as the flag for a known mode: while it is null, page keeps its 0 and is not passed
    // on.
    const std::string* trigger = nullptr;
    int page = 0;
    switch (kind) {
        case ArmySetupSourceKind::Campaign:
            trigger = &levelsTrigger;
            page = kLevelsPage;
            break;
        case ArmySetupSourceKind::Arena:
            trigger = &arenaTrigger;
            page = kArenaPage;
            break;
        case ArmySetupSourceKind::Missions:
            trigger = &missionTrigger;
            page = kMissionsPage;
            break;
        case ArmySetupSourceKind::Other:
            break;
    }
    if (trigger) {
        FireOnScreenGraph(*trigger);
        if (selectPage) selectPage(page);
    }

    EndBattleClicked.Invoke(this);
}

}  // namespace Tovarin
