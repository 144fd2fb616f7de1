/*
 * Applies a time scale factor for as long as the screen graph stays in a state, by handing the
 * node itself to the TimeManager on entry and withdrawing it on exit, and builds such nodes from
 * JSON fields.
 */
#include "shell/ui/time_scale_node.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "frameworks/time/time_manager.h"

namespace Tovarin {

void TimeScaleNode::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    // Passed by pointer, so the matching OnStateExit must come from this same node.
    TimeManagement::TimeManager::AddTimeScaleModifier(this);
}

void TimeScaleNode::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    TimeManagement::TimeManager::RemoveTimeScaleModifier(this);
}

}  // namespace Tovarin

namespace Tovarin {

std::unique_ptr<TimeScaleNode> TimeScaleNode::FromFields(const nlohmann::json& fields) {
    auto node = std::make_unique<TimeScaleNode>();
    // An empty object leaves timeScale at 1. Zero is accepted as a full stop, while -1 is refused.
    for (const auto& [key, value] : fields.items()) {
        if (key != "timeScale") throw std::invalid_argument(key + ": unknown field of TimeScaleNode");
        if (!value.is_number()) throw std::invalid_argument("timeScale: must be a number");
        double scale = value.get<double>();
        // The engine refuses negative scales; a typo must not quietly become a pause.
        if (!std::isfinite(scale) || scale < 0)
            throw std::invalid_argument("timeScale: must be a number at or above 0");
        node->timeScale = static_cast<float>(scale);
    }
    return node;
}

}  // namespace Tovarin
