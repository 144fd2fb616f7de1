#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/state_machine_behaviour.h"

namespace Tovarin {

// On a page state of the screen graph: entering the state allows or forbids dragging squads.
class ArmyControlLocker : public engine::StateMachineBehaviour {
  public:
    bool canControlArmy = false;

    // Made from the graph file's fields: "canControlArmy" (true or false; required). Throws
    // std::invalid_argument naming the field.
    static std::unique_ptr<ArmyControlLocker> FromFields(const nlohmann::json& fields);

    // Throws NullReferenceException when the scene has no game-state controller.
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Tovarin
