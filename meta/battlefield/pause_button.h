#pragma once

#include "battle/flow/war_manager.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// The pause button of the fight page: tappable only while a war runs with both sides standing.
class PauseButton : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                             TimeManagement::IUpdatable>,
                    public IInitializableUI,
                    public LifetimeManagement::ILifetimePerceiver<WarManager> {
  public:
    // ---- editor values ----
    engine::Ref<engine::Button> button;

    // ---- state ----
    // The war manager, remembered when it initializes and forgotten when it is disposed.
    engine::Ref<WarManager> warManager;
    // The last applied interactable flag.
    bool interactableEnabled = true;

    // Whether the button should be tappable now.
    bool WantedInteractable() const;
    // Applies the wanted flag when it differs from interactableEnabled.
    void Refresh();

    void OnUpdate() override;
    void OnInitialized(WarManager* initialized) override;
    void OnDisposed(WarManager* disposed) override;

  protected:
    void InitializeUI() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovarin
