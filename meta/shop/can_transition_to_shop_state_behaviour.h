#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/state_machine_behaviour.h"
#include "frameworks/lifetime/i_lifetime.h"

namespace Tovarin {

// On a state of the screen graph from which the shop may be opened: announced to the lifetime registry
// while its state is current, so the shop's entry points show only then.
class CanTransitionToShopStateBehaviour : public engine::StateMachineBehaviour,
                                          public virtual LifetimeManagement::ILifetime {
  public:
    ~CanTransitionToShopStateBehaviour() override;

    // Made from the graph file's fields: none. Throws std::invalid_argument naming an unknown field.
    static std::unique_ptr<CanTransitionToShopStateBehaviour> FromFields(const nlohmann::json& fields);

    bool IsLifetimeInitialized() const override { return announced; }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

  private:
    bool announced = false;
};

}  // namespace Tovarin
