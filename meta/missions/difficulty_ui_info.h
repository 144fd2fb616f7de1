#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/missions/missions_manager.h"

namespace Tovarin {

// The card of one daily track on the missions page: its fight counter, the next fight's reward rows and
// the attack button that starts the track's next fight.
class DifficultyUIInfo : public engine::Behaviour {
  public:
    static constexpr const char* kAttackKey = "Attack_Button_Name";
    static constexpr const char* kRoundFormat = "{0}/10";

    // ---- editor values ----
    DifficultyMode difficulty = DifficultyMode::Normal;
    engine::Ref<engine::Text> roundText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> rewardContainer;
    // One reward row: an image and a text in its children.
    engine::Template rewardTemplate;
    engine::Ref<engine::Button> buttleButton;

    // ---- state ----
    std::vector<engine::Ref<engine::GameObject>> rewardObjects;

    // The counter, the reward rows and the button from the track. Without a loaded track the button is
    // off and the texts are hidden.
    void UpdateView();
    // The attack button: this track becomes the enemy source, its scenery shows, and after a moment the
    // battle-setup page opens.
    void SelectDifficulty();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void ClearRows();
};

}  // namespace Tovarin
