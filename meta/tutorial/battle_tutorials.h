#pragma once

#include <cstdint>

#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "meta/tutorial/tutorial_step.h"

namespace Tovarin {

class UIStateController;

// At the third campaign level a pointer on the fight page shows where to tap for the rally flag; it goes
// once the flag is set. Nothing is stored: it comes back whenever that level is played again.
class FlagTutorial : public TutorialPointerStep, public LifetimeManagement::ILifetimePerceiver<FlagAbility> {
  public:
    static constexpr int kLevel = 2;
    static constexpr const char* kFightPage = "FightPage";

    // ---- editor values ----
    // Where the pointer stands, in the screen controller's space.
    engine::Vector3 cursorPosition;

    // ---- state ----
    engine::Ref<UIStateController> uiStateController;
    engine::Ref<FlagAbility> flagAbility;

    engine::GameObject* Target() const override { return nullptr; }

    void OnLevelSetUp(LevelsManager* levels) override;
    void PassiveAct() override;

    void OnInitialized(LevelsManager* initialized) override {
        TutorialPointerStep::OnInitialized(initialized);
    }
    void OnDisposed(LevelsManager* disposed) override { TutorialPointerStep::OnDisposed(disposed); }
    void OnInitialized(FlagAbility* initialized) override;
    void OnDisposed(FlagAbility* disposed) override;

  protected:
    void OnLevelsManagerArrived() override;
    void Dispose() override;

  private:
    void OnFlagSetUp(FlagAbility* flag);
};

// Auto-cast stays blocked until the twenty-first campaign level; there a pointer on the fight page shows
// its button until the player presses it.
class AutoTutorial : public TutorialPointerStep, public LifetimeManagement::ILifetimePerceiver<AutoAbility> {
  public:
    static constexpr const char* kDoneKey = "AutoTutorial";
    static constexpr const char* kFightPage = "FightPage";
    static constexpr int kCursorSortingOrder = 20;

    // ---- editor values ----
    int enableLevelIndex = 20;

    // ---- state ----
    engine::Ref<AutoAbility> autoAbility;

    bool IsDone() const;
    // This step holds the auto ability off.
    bool IsBlocking() const { return blocking; }
    engine::GameObject* Target() const override;

    void OnLevelSetUp(LevelsManager* levels) override;
    void PassiveAct() override;

    void OnInitialized(LevelsManager* initialized) override {
        TutorialPointerStep::OnInitialized(initialized);
    }
    void OnDisposed(LevelsManager* disposed) override { TutorialPointerStep::OnDisposed(disposed); }
    void OnInitialized(AutoAbility* initialized) override;
    void OnDisposed(AutoAbility* disposed) override;

  protected:
    void OnLevelsManagerArrived() override;
    void Dispose() override;

  private:
    void Block(bool block);
    void OnButtonClicked();

    bool blocking = false;
    engine::Ref<engine::Button> boundButton;
};

// Weakens every character of one side as it arrives, after its level stats: start health, defence and
// attack damage are each multiplied by their factor. It has no level rule.
class EnemiesNerfTutorial : public UnitFramework::Ability<Tutorial>,
                            public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    // ---- editor values ----
    CharactersGroupPtr enemyGroup;
    float healthNerf = 0.8f;
    float defenseNerf = 0.8f;
    float attackNerf = 0.8f;

    void OnInitialized(Character* initialized) override;
    void OnDisposed(Character*) override {}
};

}  // namespace Tovarin
