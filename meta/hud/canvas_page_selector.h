#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/state_machine_behaviour.h"

namespace Tovarin {

// On a page state of the screen graph: entering the state selects that page of the bottom bar.
class CanvasPageSelector : public engine::StateMachineBehaviour {
  public:
    int pageIndex = 0;

    // Made from the graph file's fields: "pageIndex" (a whole number at or above 0; required). Throws
    // std::invalid_argument naming the field.
    static std::unique_ptr<CanvasPageSelector> FromFields(const nlohmann::json& fields);

    // Throws NullReferenceException when the scene has no canvas manager.
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Tovarin
