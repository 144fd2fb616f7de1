#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/state_machine_behaviour.h"
#include "frameworks/time/time_scale_modifier.h"

namespace Tovarin {

// On a screen-graph state: a factor of the game's time scale while the graph is in that state.
class TimeScaleNode : public engine::StateMachineBehaviour, public TimeManagement::ITimeScaleModifier {
  public:
    float timeScale = 1;

    // Made from the graph file's fields: "timeScale" (a number at or above 0, default 1).
    // Throws std::invalid_argument naming the field.
    static std::unique_ptr<TimeScaleNode> FromFields(const nlohmann::json& fields);

    float TimeScale() const override { return timeScale; }

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Tovarin
