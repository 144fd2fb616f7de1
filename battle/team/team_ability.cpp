/*
 * Counts a control's reload down on each passive act and calls UseAbility when it is ready and
 * auto-cast is on. The base UseAbility is empty and nothing here refills currentReloadTime, so a
 * derived control does both.
 */
#include "battle/team/team_ability.h"

#include <algorithm>

#include "battle/flow/game_state_controller.h"
#include "battle/team/auto_ability.h"
#include "engine/time/time.h"

namespace Tovarin {

TeamAbility::TeamAbility() {
    // The battle buttons show and hide with the ability.
    Activated().Add([this](UnitFramework::IAbilityBase*) { ViewActivated.Invoke(this); });
    Deactivated().Add([this](UnitFramework::IAbilityBase*) { ViewDeactivated.Invoke(this); });
}

float TeamAbility::NormalizedCooldown() const {
    // A zero reload is always ready (and must not divide by zero).
    if (!(reloadTime > 0)) return currentReloadTime > 0 ? 1.0f : 0.0f;
    // The countdown runs on below zero while the control waits unused; the clamp keeps that at 0.
    // With 2 of 8 seconds left the result is 0.25.
    return std::clamp(currentReloadTime / reloadTime, 0.0f, 1.0f);
}

void TeamAbility::PassiveAct() {
    if (!InBattle()) return;
    currentReloadTime -= engine::Time::unscaledDeltaTime();
    if (NormalizedCooldown() <= 0 && IsAutoUse()) UseAbility();
}

bool TeamAbility::IsAutoUse() const {
    TeamCharacter* team = Unit();
    const AutoAbility* autoAbility = team ? team->GetAbility<AutoAbility>() : nullptr;
    return autoAbility && autoAbility->IsAutoUse();
}

bool TeamAbility::InBattle() {
    GameStateController* states = GameStateController::Instance();
    return states && states->currentState == GameState::Battle;
}

}  // namespace Tovarin
