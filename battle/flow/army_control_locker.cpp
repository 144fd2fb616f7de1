/*
 * Builds a screen-state behaviour from its JSON fields and, when the animator enters that state,
 * copies the behaviour's flag into the game state controller.
 */
#include "battle/flow/army_control_locker.h"

#include <stdexcept>
#include <string>

#include "battle/flow/game_state_controller.h"
#include "shell/ui/null_reference_exception.h"

namespace Tovarin {

std::unique_ptr<ArmyControlLocker> ArmyControlLocker::FromFields(const nlohmann::json& fields) {
    auto behaviour = std::make_unique<ArmyControlLocker>();
    bool given = false;
    for (const auto& [key, value] : fields.items()) {
        if (key != "canControlArmy")
            throw std::invalid_argument(key + ": unknown field of ArmyControlLocker");
        if (!value.is_boolean()) throw std::invalid_argument("canControlArmy: must be true or false");
        behaviour->canControlArmy = value.get<bool>();
        // Tracked apart from the value, because a given false looks the same as the member's
        // default.
        given = true;
    }
    if (!given) throw std::invalid_argument("canControlArmy: missing");
    return behaviour;
}

void ArmyControlLocker::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    GameStateController* controller = GameStateController::Instance();
    // The controller is looked up on each entry, so it may be loaded after the graph was built.
    if (!controller) throw NullReferenceException("GameStateController");
    controller->canControlArmy = canControlArmy;
}

}  // namespace Tovarin
