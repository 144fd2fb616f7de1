#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "meta/editor/new_troops_effect.h"
#include "meta/tutorial/tutorial_step.h"

namespace Tovarin {

class UIStateController;

// The card button of the battle setup: hidden at the first campaign level, pointed at on the second
// until it is pressed, and then a prompt to merge squads once the new cards have landed.
class CardsTutorial : public TutorialPointerStep,
                      public LifetimeManagement::ILifetimePerceiver<NewTroopsEffect> {
  public:
    static constexpr const char* kDoneKey = "CardsTutorial_Acted";
    static constexpr const char* kPage = "BattleSettingsPage";
    static constexpr const char* kButtonName = "BuyTroopCardButton";
    // Real seconds after the press before the merge prompt is looked at.
    static constexpr float kMergeDelay = 0.2f;

    // ---- editor values ----
    engine::Template mergeWindowTemplate;

    // ---- state ----
    engine::Ref<engine::Button> buyTroopCardButton;
    engine::Ref<UIStateController> uiStateController;
    std::string battleSettingsPage = kPage;
    std::vector<engine::Ref<NewTroopsEffect>> effects;
    // No new-card flight is on its way.
    bool canShow = false;
    engine::Ref<engine::GameObject> mergeWindowInstance;

    bool IsDone() const;
    // The setup page's card button, looked up in the screen of that name when not yet known.
    engine::Button* BuyTroopCardButton();
    engine::GameObject* Target() const override;

    void OnLevelSetUp(LevelsManager* levels) override;
    void PassiveAct() override;
    void RemovePointer() override;

    void OnInitialized(LevelsManager* initialized) override {
        TutorialPointerStep::OnInitialized(initialized);
    }
    void OnDisposed(LevelsManager* disposed) override { TutorialPointerStep::OnDisposed(disposed); }
    void OnInitialized(NewTroopsEffect* initialized) override;
    void OnDisposed(NewTroopsEffect* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

  protected:
    void OnLevelsManagerArrived() override;
    void Initialize() override;

  private:
    void OnButtonClicked();
    engine::Routine MergePrompt();
    void ForgetEffect(std::uint64_t serial);

    engine::Ref<engine::Button> clickedButton;
    std::vector<std::uint64_t> effectSerials;
};

}  // namespace Tovarin
