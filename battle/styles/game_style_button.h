#pragma once

#include "battle/styles/game_style.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Tovarin {

class GameStylesManager;

// A screen button that selects a style, or else a scenery object (shown alone among its siblings). It is
// clickable only while its choice is not the current one.
class GameStyleButton : public engine::Behaviour {
  public:
    // ---- editor values ----
    GameStylePtr gameStyle;                    // the style to select, or none
    engine::Ref<engine::GameObject> location;  // the scenery to select, or none
    engine::Ref<engine::Button> button;        // found on this object when not set

    // The click.
    void SetStyle();
    void Refresh(GameStylesManager* manager);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed = false;
};

}  // namespace Tovarin
