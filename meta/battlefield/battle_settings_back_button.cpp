/*
 * Shows or hides the back button's picture by the player's campaign level when the component is
 * enabled, and on a click maps the current source's kind to a trigger set on the screens'
 * animator.
 */
#include "meta/battlefield/battle_settings_back_button.h"

#include "engine/anim/animator.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/wallet/bag_ability.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void BattleSettingsBackButton::OnEnable() {
    BattleManager* manager = BattleManager::Instance();
    TeamCharacter* team = manager ? manager->player.get() : nullptr;
    BagAbility* wallet = team ? team->GetAbility<BagAbility>() : nullptr;
    // Level 0, or a missing manager, team or wallet, disables the picture.
    if (engine::Image* picture = image.get()) picture->set_enabled(wallet && wallet->CurrentLevel() > 0);
}

void BattleSettingsBackButton::OnClick() {
    BattleManager* manager = BattleManager::Instance();
    ArmySetupSource* source = manager ? manager->EnemySetupSource() : nullptr;
    if (!source) return;
    // Stays null for Other, so nothing is fired; otherwise it points at this button's own string,
    // which needs no copy.
    const std::string* trigger = nullptr;
    switch (source->Kind()) {
        case ArmySetupSourceKind::Campaign:
            trigger = &levelsTrigger;
            break;
        case ArmySetupSourceKind::Arena:
            trigger = &arenaTrigger;
            break;
        case ArmySetupSourceKind::Missions:
            trigger = &missionsTrigger;
            break;
        case ArmySetupSourceKind::Other:
            break;
    }
    if (!trigger) return;
    UIStateController* screens = UIStateController::Instance();
    if (engine::Animator* graph = screens ? screens->animator() : nullptr) graph->SetTrigger(*trigger);
}

}  // namespace Tovarin
