#pragma once

#include <functional>
#include <ostream>

namespace engine {
class Player;
}

namespace Tovarin {

// The autoplay's way through the boot scene: it taps the first-run panels' and the consent window's
// buttons as they show, like a player, and steps frames until the main scene has taken over.
class AutoplayBoot {
  public:
    // Real seconds the boot may take (it waits for the trusted clock's first reply).
    static constexpr double kCapSeconds = 120;

    // Steps until the boot scene is gone (at once when there is none) and returns kGoOn; else the run's exit
    // code: 0 when `stop` asked to end, 3 when the boot did not finish in time ("Stalled: …" on `out`).
    static constexpr int kGoOn = -1;
    static int Run(engine::Player& player, float frameTime, const std::function<bool()>& stop,
                   std::ostream& out);
};

}  // namespace Tovarin
