#pragma once

#include <functional>
#include <ostream>

#include "battle/army/squad_info.h"

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's hero upgrades: on the home page, when a found hero has the cards for its next level and
// the wallet covers the price, it opens the collection, taps the hero's card, presses upgrade on the hero
// panel, prints what it paid, and goes back home.
class AutoplayHeroes {
  public:
    // Taps the named button of the current page; false when it is not there to tap (or too soon).
    using Press = std::function<bool(const char* button, std::function<void()> done)>;
    // Taps that button and runs `done` once the tap is over; false when it cannot be tapped now.
    using Tap = std::function<bool(engine::Button& button, std::function<void()> done)>;

    // On the home page: true while an upgrade is on its way and the collection is being opened.
    bool OnHomePage(const Press& press);
    // On the collection page: taps the hero's card, or goes back home after the upgrade.
    void OnCollectionPage(const Press& press, const Tap& tap);
    // On the hero panel: upgrades once, then goes back.
    void OnHeroView(const Press& press, std::ostream& out);

    int Upgraded() const { return upgraded; }

    // The first found hero whose next level the cards and the coins cover; null when none.
    static SquadInfoPtr Affordable();

  private:
    enum class Phase { Idle, OpenCard, Upgrade, LeaveView, LeaveCollection };
    Phase phase = Phase::Idle;
    SquadInfoPtr hero;
    int upgraded = 0;
};

}  // namespace Tovarin
