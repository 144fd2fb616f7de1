#pragma once

#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "meta/tutorial/tutorial.h"

namespace Tovarin {

// The very first launch goes straight to the battle setup: the game stands still for one frame while the
// screen graph moves on, then the controller is switched to the setup page. The screens' switch lock
// may refuse that switch (the controller entered its first page the same moment), and the graph's first
// page entry clears a trigger set before it, so both are asked again each frame until the controller and
// the graph show the setup page; only then is the first run over.
class FirstRunTutorial : public UnitFramework::Ability<Tutorial>,
                         public virtual UnitFramework::IPassiveAbility {
  public:
    static constexpr const char* kFirstRunKey = "FirstRunTutorial/isFirstRun";
    static constexpr const char* kGraphTrigger = "Next";
    static constexpr const char* kSetupPage = "BattleSettingsPage";
    // The graph's page from which kGraphTrigger leads to the setup page.
    static constexpr const char* kGraphStart = "HomePage";

    // At the first campaign level with the stored "FirstRunTutorial/isFirstRun" (1 when missing) at 1.
    bool IsFirstRun() const;
    // Storing false writes 0; true writes nothing.
    void SetIsFirstRun(bool value);

    // Waiting for the setup page.
    bool IsRunning() const { return running; }

    void PassiveAct() override;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    bool running = false;
    bool paused = false;
    long startFrame = 0;
};

}  // namespace Tovarin
