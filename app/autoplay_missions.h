#pragma once

#include <functional>
#include <string>

#include "engine/text/date_time.h"

namespace Tovarin {

// The autoplay's daily mission: once a day of the trusted clock, when the missions have loaded and a
// track is open, the home page goes to the missions page and attacks the first open track (Normal before
// Hard); the fight then runs like a campaign battle and its line names the mission.
class AutoplayMissions {
  public:
    // Taps the named button of the current page; false when it is not there to tap (or too soon).
    using Press = std::function<bool(const char* button)>;

    // On the home page: true while today's mission is being opened. `allowed` holds it back (the first
    // battle of a new game stays the campaign's).
    bool OnHomePage(bool allowed, const Press& press);
    // On the missions page: attacks once, waits for the setup page, else goes back.
    void OnMissionsPage(const Press& press);
    // On the setup page: the mission the coming fight is ("Normal mission 3/10"), empty for another mode.
    std::string OnSetupPage();

    int Played() const { return played; }

  private:
    bool heading = false;
    bool starting = false;
    int played = 0;
    engine::DateTime playedDay;
};

}  // namespace Tovarin
