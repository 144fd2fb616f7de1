#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace Tovarin {

// The fight button of the battle-setup page: names the campaign level, or just "battle" in other modes.
class BattleSettingsFightButton : public engine::Behaviour {
  public:
    static constexpr const char* kLevelKey = "Level_Button_Name";
    static constexpr const char* kBattleKey = "Battle_Button_Name";

    // ---- editor values ----
    engine::Ref<engine::Text> text;

    // Writes the label for the current source.
    void UpdateText();

  protected:
    void OnEnable() override;
};

}  // namespace Tovarin
