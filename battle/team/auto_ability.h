#pragma once

#include <string>

#include "battle/army/team_character.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/units/ability.h"

namespace Tovarin {

// The auto-cast switch of a team unit: while on, the team's reloadable controls use themselves when ready.
// The choice is a stored setting, so it holds across battles and launches.
class AutoAbility : public UnitFramework::Ability<TeamCharacter> {
  public:
    static constexpr const char* kAutoUseKey = "AutoUseAbility";
    static constexpr const char* kTutorialKey = "AutoTutorial";
    static constexpr const char* kOnText = "Option_On_Name";
    static constexpr const char* kOffText = "Oprion_Off_Name";

    // ---- editor values ----
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> autoCastText;
    std::string on;
    std::string off;
    std::string disabled;
    // The hint shown until the player first toggles auto-cast.
    engine::Ref<engine::GameObject> firstTime;

    bool IsAutoUse() const;
    void SetAutoUse(bool value);

    // The auto-cast button's click.
    void ToggleAutoUseAbility();
    void RefreshView();

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    engine::Ref<engine::Button> boundButton;
};

}  // namespace Tovarin
