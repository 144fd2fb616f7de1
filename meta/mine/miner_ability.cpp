/*
 * Drives a miner round the waypoints of a PassiveReward with a small state machine. PassiveAct
 * waits out the state's minimum time and the arrival at currentTarget, advances moveTarget and
 * picks the next state. SetState then applies that state's speed, animation, gold effect and
 * target. The two share moveTarget, which must be updated before SetState because the walking and
 * running states look up their waypoint from it.
 */
#include "meta/mine/miner_ability.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "meta/mine/passive_reward.h"

namespace Tovarin {

PassiveReward* MinerAbility::Mine() const {
    if (PassiveReward* own = passiveReward.get()) return own;
    return PassiveReward::Instance();
}

// With no mine, an index out of range or a lost waypoint, the current target is kept, so the miner
// is never sent to an arbitrary point.
engine::Vector3 MinerAbility::Waypoint(int index) const {
    PassiveReward* mine = Mine();
    if (!mine || index < 0 || index >= static_cast<int>(mine->targets.size())) return currentTarget;
    engine::Transform* point = mine->targets[static_cast<size_t>(index)].get();
    return point ? point->position() : currentTarget;
}

// Switches renderers rather than the object, so the ability stays active and can count down the
// hidden time. Without a "Model" child it covers the unit's whole object.
void MinerAbility::ShowModel(bool shown) {
    Character* unit = Unit();
    if (!unit) return;
    engine::GameObject* holder = &unit->gameObject();
    if (engine::Transform* model = unit->transform().Find("Model")) holder = &model->gameObject();
    for (engine::Renderer* renderer : holder->GetComponentsInChildren<engine::Renderer>(true))
        renderer->set_enabled(shown);
}

void MinerAbility::OnActivated() {
    Ability::OnActivated();
    startRoutine = StartRoutine(EnterFullAtFrameEnd());
}

void MinerAbility::OnDeactivated() {
    // Stops a start still waiting for the frame's end, so a miner deactivated in that frame does
    // not enter Full afterwards.
    if (startRoutine) StopRoutine(startRoutine);
    startRoutine = {};
    Ability::OnDeactivated();
}

engine::Routine MinerAbility::EnterFullAtFrameEnd() {
    co_await engine::WaitForEndOfFrame{};
    // Cleared first because the routine is about to end; OnDeactivated must not stop a finished
    // one.
    startRoutine = {};
    SetState(MinerState::Full);
}

void MinerAbility::SetState(MinerState state) {
    if (static_cast<int>(state) > static_cast<int>(MinerState::Full)) state = MinerState::Empty;
    minerState = state;
    Character* unit = Unit();
    AnimatorAbility* animator = unit ? unit->GetAbility<AnimatorAbility>() : nullptr;
    switch (state) {
        case MinerState::Empty:
            if (engine::ParticleSystem* gold = goldEffect.get()) gold->Stop();
            currentSpeed = runSpeed;
            if (animator) animator->SetAnimation(this, runAnimation.get(), kEmptyPriority, -1);
            currentTarget = Waypoint(moveTarget);
            minStateDurration = 0;
            // The chest is triggered on entering Empty, which PassiveAct does on arrival at
            // waypoint 2, as the run to waypoint 3 begins.
            if (PassiveReward* mine = Mine()) mine->AddCoins();
            break;
        case MinerState::Mine:
            // currentTarget is left alone, so once the second is over the distance check in
            // PassiveAct passes on the spot and the round goes on.
            minStateDurration = kMineSeconds;
            currentSpeed = 0;
            ShowModel(false);
            break;
        case MinerState::Full:
            if (engine::ParticleSystem* gold = goldEffect.get()) gold->Play();
            ShowModel(true);
            currentSpeed = walkSpeed;
            if (animator) {
                // Run is set with priority 10 and walk with 1, so the run entry is taken off
                // before walking resumes.
                animator->RemoveAnimation(this, runAnimation.get());
                animator->SetAnimation(this, walkAnimation.get(), kFullPriority, -1);
            }
            currentTarget = Waypoint(moveTarget);
            minStateDurration = 0;
            break;
    }
    if (unit)
        if (auto* agent = unit->gameObject().GetComponent<engine::NavMeshAgent>())
            agent->set_speed(currentSpeed);
}

// With four waypoints a new miner starts at target 0 and goes 1 (Full), 2 (Full), 3 (Empty).
// Arriving at 3 makes moveTarget 4, which is past the end: it enters Mine and the index returns to
// 0. The next pass increments it to 1, so waypoint 0 is visited only on the first round.
void MinerAbility::PassiveAct() {
    minStateDurration -= engine::Time::unscaledDeltaTime();
    Character* unit = Unit();
    if (!unit || minStateDurration > 0) return;
    if (engine::Vector3::Distance(unit->transform().position(), currentTarget) > minDistance) return;
    ++moveTarget;
    PassiveReward* mine = Mine();
    // Without a mine the count is 0, so the miner goes to Mine instead of indexing the waypoints.
    const int count = mine ? static_cast<int>(mine->targets.size()) : 0;
    if (moveTarget < count) {
        if (moveTarget == 0 || moveTarget == 3) SetState(MinerState::Empty);
        if (moveTarget == 1 || moveTarget == 2) SetState(MinerState::Full);
    } else {
        SetState(MinerState::Mine);
        moveTarget = 0;
    }
}

}  // namespace Tovarin
