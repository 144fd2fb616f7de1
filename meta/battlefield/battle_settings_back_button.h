#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace Tovarin {

// The back button of the battle-setup page: returns to the current mode's page. Hidden on the very
// first campaign level, where there is nowhere to return to.
class BattleSettingsBackButton : public engine::Behaviour {
  public:
    // ---- editor values: screen trigger names ----
    std::string levelsTrigger;
    std::string arenaTrigger;
    std::string missionsTrigger;
    // The button's picture, which is also its touch target.
    engine::Ref<engine::Image> image;

    // Fires the trigger of the current source's kind; nothing without a source or for another kind.
    void OnClick();

  protected:
    void OnEnable() override;
};

}  // namespace Tovarin
