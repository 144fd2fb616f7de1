/*
 * Turns a state of the screen graph into a screen of the UIStateController on the same object.
 * Entering the state first clears leftover trigger words and then switches the screen, while each
 * update drops repeats of the screen's own word. FromFields builds the node from JSON and refuses
 * bad fields, so a typo shows up at load time.
 */
#include "shell/ui/ui_node.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "shell/ui/null_reference_exception.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

// The loop runs over a copy of the trigger names, so a reset cannot disturb the iteration.
void UINode::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    // Words fired on the way here must not carry the graph further on their own later.
    for (const std::string& trigger : std::vector<std::string>(animator.triggerNames()))
        if (std::find(dontResetTriggersList.begin(), dontResetTriggersList.end(), trigger) ==
            dontResetTriggersList.end())
            animator.ResetTrigger(trigger);
    auto* controller = animator.GetComponent<UIStateController>();
    if (!controller)
        throw NullReferenceException("UINode \"" + panelName + "\": no UIStateController on \"" +
                                     animator.gameObject().name() + "\"");
    controller->SetState(panelName);
}

void UINode::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)state;
    // Screens whose name is no trigger word have nothing to reset (and would warn every frame).
    if (animator.HasTrigger(panelName)) animator.ResetTrigger(panelName);
}

}  // namespace Tovarin

namespace Tovarin {

// The caller must take "type" out of the fields first, since any key but the two below is refused.
// The errors name just the field.
std::unique_ptr<UINode> UINode::FromFields(const nlohmann::json& fields) {
    auto node = std::make_unique<UINode>();
    for (const auto& [key, value] : fields.items()) {
        if (key == "panelName") {
            if (!value.is_string() || value.get<std::string>().empty())
                throw std::invalid_argument("panelName: must be a non-empty text");
            node->panelName = value.get<std::string>();
        } else if (key == "dontResetTriggersList") {
            if (!value.is_array())
                throw std::invalid_argument("dontResetTriggersList: must be a list of texts");
            // The index goes into the error text. Whether a word is a trigger of the graph is not
            // checked here, as the node does not know the graph.
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string() || value[i].get<std::string>().empty())
                    throw std::invalid_argument("dontResetTriggersList[" + std::to_string(i) +
                                                "]: must be a non-empty text");
                node->dontResetTriggersList.push_back(value[i].get<std::string>());
            }
        } else {
            throw std::invalid_argument(key + ": unknown field of UINode");
        }
    }
    // Reached with an empty name only when the key is absent, since an empty value has already
    // thrown above.
    if (node->panelName.empty()) throw std::invalid_argument("panelName: missing");
    return node;
}

}  // namespace Tovarin
