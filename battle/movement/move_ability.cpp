/*
 * Ties the unit's agent and its run animation to the ability's active state, undoing on
 * deactivation what activation did; a unit lacking the agent or the animator still gets the other
 * half.
 */
#include "battle/movement/move_ability.h"

namespace Tovarin {

engine::NavMeshAgent* MoveAbility::Agent() const {
    Character* unit = Unit();
    return unit ? unit->gameObject().GetComponent<engine::NavMeshAgent>() : nullptr;
}

// An active ability starts held off without hearing OnDeactivated, so the agent is stopped here.
void MoveAbility::Initialize() {
    Ability::Initialize();
    if (engine::NavMeshAgent* agent = Agent()) agent->set_isStopped(true);
}

void MoveAbility::OnActivated() {
    Ability::OnActivated();
    if (engine::NavMeshAgent* agent = Agent()) agent->set_isStopped(false);
    animatorAbility = GetAbility<AnimatorAbility>();
    if (AnimatorAbility* animator = animatorAbility.get()) {
        animator->SetAnimation(this, runAnimation.get(), kRunPriority, -1);
        animationSet = true;
    }
}

void MoveAbility::OnDeactivated() {
    Ability::OnDeactivated();
    if (engine::NavMeshAgent* agent = Agent()) agent->set_isStopped(true);
    // Removal names the same setter and runAnimation as the request did, so runAnimation must not
    // change while the flag is set.
    if (animationSet) {
        if (AnimatorAbility* animator = animatorAbility.get())
            animator->RemoveAnimation(this, runAnimation.get());
        animationSet = false;
    }
}

}  // namespace Tovarin
