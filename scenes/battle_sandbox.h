#pragma once

#include <memory>
#include <string_view>

#include "battle/army/battlefield_builder.h"
#include "battle/army/squad.h"
#include "engine/jobs/jobs.h"

namespace engine {
class Player;
}

namespace Tovarin {

// A battlefield on its own for headless runs (tests, benchmarks): the lifecycle types registered, a frame
// loop (and so a fresh game) of its own and the battlefield built from already loaded content. One at a time;
// its Player runs the jobs on the given executor.
class BattleSandbox {
  public:
    BattleSandbox(const ArmyContent& army, const AnimationContent& animations,
                  engine::JobExecutor executor = engine::JobExecutor::Serial,
                  const BattlefieldOptions& options = {});
    ~BattleSandbox();
    BattleSandbox(const BattleSandbox&) = delete;
    BattleSandbox& operator=(const BattleSandbox&) = delete;

    engine::Player& player() { return *player_; }
    const Battlefield& battlefield() const { return battlefield_; }

    // A squad of a troop or hero type of the content; throws std::invalid_argument for an unknown name.
    Squad MakeSquad(std::string_view type, int level) const;

  private:
    const ArmyContent& army_;
    std::unique_ptr<engine::Player> player_;
    Battlefield battlefield_;
};

}  // namespace Tovarin
