#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// The continue button of the result page (and the triple-reward button, which carries its own): resets
// the battlefield and returns to the current mode's page.
class EndBattleButton : public LifetimeManagement::LifetimeBehaviour {
  public:
    // Main canvas pages of the modes.
    static constexpr int kLevelsPage = 2;
    static constexpr int kMissionsPage = 3;
    static constexpr int kArenaPage = 4;

    engine::Event<EndBattleButton*> EndBattleClicked;

    // ---- editor values ----
    // Selects a page of the main canvas; the scene assembly sets it (none: no page is selected).
    std::function<void(int page)> selectPage;
    // Screen trigger names.
    std::string levelsTrigger;
    std::string arenaTrigger;
    std::string missionTrigger;

    // ---- state ----
    // Whether the battle just shown was won; set by the result page.
    bool isWin = false;

    // Unlocks every live field, resets the battlefield, lays the enemy out once more, fires the mode's
    // trigger and selects its page (nothing of both without a source or for another kind), then raises
    // EndBattleClicked.
    void OnEndBattleClick();
};

}  // namespace Tovarin
