#pragma once

#include "engine/core/game_object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// Holds the boot back until the trusted clock has its first time, and shows the no-connection panel with
// its reconnect button whenever a fetch of the clock fails (over the main scene too; it lives across
// scene loads). The next successful fetch hides the panel.
class ConnectionChecker final : public LifetimeManagement::LifetimeBehaviour {
  public:
    engine::Ref<engine::GameObject> noConnectionPanel;
    engine::Ref<engine::GameObject> reconnectButton;
    engine::Ref<engine::GameObject> loadingInfo;
    bool lockedLoading = false;

    // Asks the clock for its time again.
    void Reconnect();

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void Loaded();
    void Disconnected();
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

    bool subscribed_ = false;
};

}  // namespace Tovarin
