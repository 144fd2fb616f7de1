#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace Tovarin {

// The autoplay's visit to the idle mine: once the run has waited kWaitSeconds of game time, the next time
// the home page shows it opens the mine, claims, closes it again and prints what the claim paid.
class AutoplayMine {
  public:
    static constexpr double kWaitSeconds = 20.0;

    // Taps the named button of the home page; false when it is not there to tap (or too soon).
    using Press = std::function<bool(const char* button)>;

    // On the home page: true while the mine visit has this page step (the caller does nothing else).
    bool Step(double now, const Press& press, std::ostream& out);

  private:
    enum class Phase { Waiting, Open, Claim, Close, Done };
    Phase phase = Phase::Waiting;
    std::optional<std::pair<int, int>> walletBefore;
};

}  // namespace Tovarin
