#pragma once

#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's side of the tutorial: on a new game it follows the pointers like a player, tapping the
// control each one shows (the card button, the troop and hero boxes, auto-cast; the rally flag is set by
// the autoplay's own tap in the fight), and prints each step once as it comes ("Tutorial: ...").
class AutoplayTutorial {
  public:
    // Taps that button and runs `done` once the tap is over; false when it cannot be tapped now.
    using Tap = std::function<bool(engine::Button& button, std::function<void()> done)>;

    // Looks at the page shown; true while it is busy with a pointer (nothing else is to be tapped).
    bool Step(const std::string& page, const Tap& tap, std::ostream& out);

    // The steps printed so far, in no particular order.
    const std::set<std::string>& Printed() const { return printed; }

  private:
    void Once(std::ostream& out, const std::string& line);
    bool Follow(engine::Button* target, const std::string& line, const Tap& tap, std::ostream& out);

    std::set<std::string> printed;
    bool firstPageSeen = false;
    bool firstRunSeen = false;
    bool flagPointerSeen = false;
    bool tapping = false;
    bool heroPanelOpen = false;
};

}  // namespace Tovarin
