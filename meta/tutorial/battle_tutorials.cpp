/*
 * Runs two pointer steps and one weakening rule, all driven by objects announcing themselves. For
 * the pointer steps, OnLevelSetUp compares the campaign level with a threshold and switches the
 * step on or off, while PassiveAct puts the pointer up on the fight page and takes it down
 * elsewhere. The levels manager and the ability may arrive in either order, so both arrivals lead
 * to the level check. Setting the flag or pressing the auto button ends the step. The weakening
 * rule has no pointer and acts once per arriving character.
 */
#include "meta/tutorial/battle_tutorials.h"

#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "engine/storage/settings_store.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

// ---- FlagTutorial ----

void FlagTutorial::OnInitialized(FlagAbility* initialized) {
    if (!initialized) return;
    // Unhooks the earlier flag first, so a replaced flag no longer reports here and the same flag
    // arriving twice is not heard twice.
    if (FlagAbility* old = flagAbility.get()) old->FlagSetUp.Remove<&FlagTutorial::OnFlagSetUp>(this);
    flagAbility = initialized;
    initialized->FlagSetUp.Add<&FlagTutorial::OnFlagSetUp>(this);
    // If the levels manager is not here yet, OnLevelsManagerArrived makes this check later.
    if (LevelsManager* levels = levelsManager.get()) OnLevelSetUp(levels);
}

void FlagTutorial::OnDisposed(FlagAbility* disposed) {
    // A flag that was already replaced may be disposed late; it must not clear the binding to the
    // current one.
    if (!disposed || disposed != flagAbility.get()) return;
    disposed->FlagSetUp.Remove<&FlagTutorial::OnFlagSetUp>(this);
    flagAbility.reset();
}

void FlagTutorial::OnLevelsManagerArrived() {
    if (flagAbility.get()) OnLevelSetUp(levelsManager.get());
}

void FlagTutorial::OnLevelSetUp(LevelsManager* levels) {
    const int level = levels ? levels->CurrentLevel() : TutorialLevel();
    // Levels count from 0. Level 1 changes nothing and keeps listening, level 2 switches the step
    // on, and level 3 ends it.
    if (level == kLevel) {
        SwitchOn();
    } else if (level > kLevel) {
        RemovePointer();
        SwitchOff();
        StopListening();
    }
}

void FlagTutorial::PassiveAct() {
    UIStateController* screens = uiStateController.get();
    if (!screens) screens = Screens();
    UIStateController::State* shown = screens ? screens->CurrentState() : nullptr;
    if (!shown) return;
    // If the fight page cannot be found, FindState gives null, which differs from the shown state,
    // so the pointer goes as well.
    if (shown != screens->FindState(kFightPage)) {
        RemovePointer();
        return;
    }
    // The position is written once, at creation; this pointer does not follow a target.
    if (HasPointer()) return;
    if (engine::GameObject* cursor = CreateCursor(&screens->transform(), -1))
        cursor->transform().set_localPosition(cursorPosition);
}

void FlagTutorial::OnFlagSetUp(FlagAbility*) {
    // A flag set while no pointer shows does not count, so the step stays on and can still point
    // later.
    if (!HasPointer()) return;
    SwitchOff();
    RemovePointer();
}

void FlagTutorial::Dispose() {
    if (FlagAbility* flag = flagAbility.get()) flag->FlagSetUp.Remove<&FlagTutorial::OnFlagSetUp>(this);
    flagAbility.reset();
    TutorialPointerStep::Dispose();
}

// ---- AutoTutorial ----

bool AutoTutorial::IsDone() const {
    return engine::SettingsStore::Current().GetInt(kDoneKey, 0) == 1;
}

engine::GameObject* AutoTutorial::Target() const {
    AutoAbility* ability = autoAbility.get();
    engine::Image* image = ability ? ability->buttonImage.get() : nullptr;
    return image ? &image->gameObject() : nullptr;
}

// Keeps AddDeactivator and RemoveDeactivator paired: blocking records whether this step holds the
// ability, and a repeated request returns early. With no ability nothing can be held, so the
// record is cleared.
void AutoTutorial::Block(bool block) {
    AutoAbility* ability = autoAbility.get();
    if (!ability) {
        blocking = false;
        return;
    }
    if (block == blocking) return;
    blocking = block;
    if (block)
        ability->AddDeactivator(this);
    else
        ability->RemoveDeactivator(this);
}

void AutoTutorial::OnInitialized(AutoAbility* initialized) {
    if (!initialized) return;
    // Releases the previous ability completely, its click handler and its block included, before
    // the new one is taken.
    OnDisposed(autoAbility.get());
    autoAbility = initialized;
    if (engine::Button* button = initialized->button.get()) {
        button->onClick.Add<&AutoTutorial::OnButtonClicked>(this);
        // Remembered separately so that OnDisposed unhooks the very button that was hooked,
        // whatever the ability refers to by then.
        boundButton = button;
    }
    // Arriving after the campaign: the level decides, unless the step is already done (then nothing
    // would ever lift the block again).
    if (levelsManager.get()) Block(!IsDone() && TutorialLevel() < enableLevelIndex);
}

void AutoTutorial::OnDisposed(AutoAbility* disposed) {
    if (!disposed || disposed != autoAbility.get()) return;
    if (engine::Button* button = boundButton.get())
        button->onClick.Remove<&AutoTutorial::OnButtonClicked>(this);
    boundButton.reset();
    if (blocking) disposed->RemoveDeactivator(this);
    blocking = false;
    autoAbility.reset();
}

void AutoTutorial::OnLevelsManagerArrived() {
    OnLevelSetUp(levelsManager.get());
}

void AutoTutorial::OnLevelSetUp(LevelsManager* levels) {
    const int level = levels ? levels->CurrentLevel() : TutorialLevel();
    if (IsDone()) {
        RemovePointer();
        SwitchOff();
        StopListening();
        Block(false);
    } else if (level < enableLevelIndex) {
        RemovePointer();
        SwitchOff();
        Block(true);
    } else {
        SwitchOn();
        Block(false);
    }
}

void AutoTutorial::PassiveAct() {
    UIStateController* screens = Screens();
    if (!screens || !screens->CurrentState()) return;
    if (CurrentScreenName() != kFightPage) {
        RemovePointer();
        return;
    }
    engine::GameObject* target = Target();
    // Without a button image there is nothing to point at; a pointer already up stays where it
    // was.
    if (!target) return;
    if (!HasPointer()) CreateCursor(&screens->transform(), kCursorSortingOrder);
    if (engine::GameObject* cursor = cursorInstance.get())
        cursor->transform().set_position(Bob(target->transform().position()));
}

void AutoTutorial::OnButtonClicked() {
    // Presses outside the active step must not store the done mark, or the pointer would never be
    // shown.
    if (!IsActive()) return;
    RemovePointer();
    SwitchOff();
    engine::SettingsStore::Current().SetInt(kDoneKey, 1);
}

void AutoTutorial::Dispose() {
    // Gives the ability back first, so no block or click handler of this step outlives it.
    OnDisposed(autoAbility.get());
    TutorialPointerStep::Dispose();
}

// ---- EnemiesNerfTutorial ----

void EnemiesNerfTutorial::OnInitialized(Character* initialized) {
    if (!initialized || !enemyGroup || initialized->group != enemyGroup) return;
    // Level stats start again from the template at every arrival; a unit without them would keep last
    // time's weakened values, so its weakening starts from the template too.
    const bool levelled = initialized->levelsProgress || initialized->squadInfo;
    // Picks the value to weaken. With template health 100 and a factor of 0.8, a unit without
    // levels gets 80 at each arrival; starting from its current 80 would give 64 the second time.
    auto base = [&](Character::Stat stat, float current) {
        return levelled ? current : initialized->TemplateStat(stat, current);
    };
    if (auto* health = initialized->GetAbility<HealthAbility>()) {
        health->SetStartHealth(base(Character::Stat::StartHealth, health->StartHealth()) * healthNerf);
        health->SetDefense(base(Character::Stat::Defense, health->Defense()) * defenseNerf);
    }
    if (auto* attack = initialized->GetAbility<IAttackAbility>())
        attack->SetDamage(base(Character::Stat::Damage, attack->Damage()) * attackNerf);
}

}  // namespace Tovarin
