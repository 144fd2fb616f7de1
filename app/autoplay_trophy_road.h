#pragma once

#include <functional>
#include <ostream>

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's trophy-road claims: on the home page it opens the road while the button's badge shows,
// there it taps each shown claim button, prints what the claim paid, and goes back.
class AutoplayTrophyRoad {
  public:
    // Taps the named button of the current page; false when it is not there to tap (or too soon).
    using Press = std::function<bool(const char* button)>;
    // Taps that button and runs `done` once the tap is over; false when it cannot be tapped now.
    using Tap = std::function<bool(engine::Button& button, std::function<void()> done)>;

    // On the home page: true while the badge shows and the road is being opened.
    bool OnHomePage(const Press& press);
    // On the road page: claims one reward a step, then goes back.
    void OnRoadPage(const Press& press, const Tap& tap, std::ostream& out);

    int Claimed() const { return claimed; }

  private:
    int claimed = 0;
    bool tapping = false;
    bool claimedThisVisit = false;
    // The badge can stand for a reward no button offers (a VIP one before the videos): not reopened then.
    bool fruitless = false;
};

}  // namespace Tovarin
