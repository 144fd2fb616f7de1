#pragma once

#include <functional>
#include <ostream>

namespace engine {
class Button;
}

namespace Tovarin {

// The autoplay's claims of finished daily quests: on the home page it opens the quest window when a
// reward waits, there it taps each claim button, prints what the claim paid, and goes back.
class AutoplayQuests {
  public:
    // Taps the named button of the current page; false when it is not there to tap (or too soon).
    using Press = std::function<bool(const char* button)>;
    // Taps that button and runs `done` once the tap is over; false when it cannot be tapped now.
    using Tap = std::function<bool(engine::Button& button, std::function<void()> done)>;

    // On the home page: true while a reward waits and the quest window is being opened.
    bool OnHomePage(const Press& press);
    // On the quest window: claims one quest a step, then goes back.
    void OnQuestsWindow(const Press& press, const Tap& tap, std::ostream& out);

    int Claimed() const { return claimed; }

  private:
    int claimed = 0;
    // A claim tap on its way: nothing else is tapped meanwhile.
    bool tapping = false;
    bool claimedThisVisit = false;
    bool fruitless = false;
};

}  // namespace Tovarin
