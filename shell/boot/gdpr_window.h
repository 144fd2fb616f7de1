#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/routines/routine.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

// The consent window of the boot scene. It holds a loading locker from its first frame until the player
// accepts; a player who accepted in an earlier run is not asked again and the locker goes after a frame.
class GDPRWindow final : public engine::Behaviour {
  public:
    static constexpr const char* kAcceptedKey = "GDPRAccepted";
    static constexpr float kAcceptWaitSeconds = 0.2f;

    engine::Ref<UIPanel> window;
    // Turns the platform's ad facade on (wired by the scene).
    std::function<void()> activateAds;

    static bool Accepted();
    static void SetAccepted(bool accepted);

    void Accept();

  protected:
    void Start() override;

  private:
    engine::Routine AcceptRoutine();
    engine::Routine LaunchRoutine();
    void Lock();
    void Unlock();
};

}  // namespace Tovarin
