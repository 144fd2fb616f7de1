#pragma once

#include "frameworks/units/unit.h"

namespace Tovarin {

// The tutorial: one unit whose abilities are its steps. When the main scene starts (after its steps have
// initialized) it sends a returning player to the home page and a new one to the battle setup.
class Tutorial : public UnitFramework::Unit<Tutorial> {
  public:
    static constexpr const char* kStartedKey = "Tutorial_Started";
    static constexpr const char* kReturningTrigger = "HomePage";
    static constexpr const char* kFirstLaunchTrigger = "BattleSettingsPage";

    // The campaign has moved past its first level, or the stored "Tutorial_Started" is not 0.
    bool HasTutorialStarted() const;
    void SetHasTutorialStarted(bool value);

  protected:
    void Initialize() override;
};

// The 0-based campaign level the steps look at: the levels manager's, 0 without one.
int TutorialLevel();

}  // namespace Tovarin
