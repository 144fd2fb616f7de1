#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/state_machine_behaviour.h"

namespace Tovarin {

// On a screen-graph state: entering it resets the graph's triggers (all but dontResetTriggersList) and
// switches the UIStateController on the graph's object to the screen panelName (subject to the switch
// lock; an unknown name fails with that name). While the graph stays, the trigger named panelName is
// reset every frame, so a repeat of the word that led here is not kept for later.
class UINode : public engine::StateMachineBehaviour {
  public:
    std::string panelName;
    std::vector<std::string> dontResetTriggersList;

    // Made from the graph file's fields: "panelName" (required), "dontResetTriggersList" (texts).
    // Throws std::invalid_argument naming the field.
    static std::unique_ptr<UINode> FromFields(const nlohmann::json& fields);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Tovarin
