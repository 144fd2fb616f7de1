#pragma once

#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// The pause screen: restart the battle from the setup page, and leave the pause once the bot side is
// gone.
class PausePage : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                           TimeManagement::IUpdatable> {
  public:
    static constexpr const char* kBackTrigger = "Back";
    static constexpr const char* kRestartTrigger = "BattleSettingsPage";

    engine::Event<PausePage*> Restarting;

    // ---- editor values ----
    engine::Ref<engine::Button> restartButton;

    // Restarting, back to the setup page, the war cancelled (which resets the battlefield), the player's
    // field unlocked and the enemy laid out again.
    void RestartGame();

    // While enabled: "Back" once the bot side has no character left.
    void OnUpdate() override;

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<engine::Button> subscribedButton;
};

}  // namespace Tovarin
