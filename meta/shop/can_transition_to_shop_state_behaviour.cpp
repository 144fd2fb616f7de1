/*
 * Turns an animator state's enter and exit callbacks into lifetime announcements. The `announced`
 * flag pairs them, so a repeated enter or a stray exit does nothing, and the destructor reports
 * the object as freed if it goes while still announced.
 */
#include "meta/shop/can_transition_to_shop_state_behaviour.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "frameworks/lifetime/lifetime.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;

CanTransitionToShopStateBehaviour::~CanTransitionToShopStateBehaviour() {
    // Regraphing or destroying the animator frees its behaviours mid-state.
    if (announced) Lifetime::OnFreedWhileInitialized(this, typeid(CanTransitionToShopStateBehaviour));
}

std::unique_ptr<CanTransitionToShopStateBehaviour> CanTransitionToShopStateBehaviour::FromFields(
    const nlohmann::json& fields) {
    // The loop body throws on the first key, so only a value without fields gets past it.
    for (const auto& [key, value] : fields.items()) {
        (void)value;
        throw std::invalid_argument(key + ": unknown field of CanTransitionToShopStateBehaviour");
    }
    return std::make_unique<CanTransitionToShopStateBehaviour>();
}

void CanTransitionToShopStateBehaviour::OnStateEnter(engine::Animator& animator,
                                                     const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    if (announced) return;
    // Set before the call, so a listener that asks IsLifetimeInitialized during the announcement
    // gets true.
    announced = true;
    Lifetime::OnInitialized(this);
}

void CanTransitionToShopStateBehaviour::OnStateExit(engine::Animator& animator,
                                                    const engine::AnimatorStateInfo& state) {
    (void)animator;
    (void)state;
    if (!announced) return;
    // Cleared first for the same reason: listeners already see the state as ended.
    announced = false;
    Lifetime::OnDisposed(this);
}

}  // namespace Tovarin
