/*
 * Runs a melee attack as a cycle of wind-up, strike and recovery, moved on by PassiveAct. The
 * target comes from outside through SetAgroTarget, which also watches that character's lifetime so
 * that OnDisposed can drop it. A target in reach starts the wind-up and slows the agent; when the
 * wind-up is over the strike goes to the target's HealthAbility, and after the recovery the cycle
 * either repeats or stops. The navigation target follows the same character.
 */
#include "battle/combat/melee_attack_ability.h"

#include <cmath>
#include <string>

#include "battle/combat/health_ability.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

float MeleeAttackAbility::Now() const {
    return static_cast<float>(engine::Time::time());
}

void MeleeAttackAbility::SetAgroTarget(Character* value) {
    if (value == target.get()) {
        // Deactivation clears this flag but keeps the target. Giving the same target again has to
        // bring the flag back without adding a second observer.
        hasNavigationTarget = value != nullptr;
        return;
    }
    // If the old target no longer exists, the reference gives null and there is nothing to stop
    // observing.
    if (Character* old = target.get())
        LifetimeManagement::Lifetime::RemoveObserver<Character>(old, this, false);
    target = value;
    hasNavigationTarget = value != nullptr;
    if (value) LifetimeManagement::Lifetime::AddObserver<Character>(value, this, false);
}

engine::Vector3 MeleeAttackAbility::GetNavigationTarget() const {
    Character* current = target.get();
    return current ? current->Position() : engine::Vector3();
}

void MeleeAttackAbility::OnDisposed(Character* character) {
    // A notice about a character other than the current target must not clear it.
    if (character != target.get()) return;
    LifetimeManagement::Lifetime::RemoveObserver<Character>(character, this, false);
    target = nullptr;
    hasNavigationTarget = false;
}

void MeleeAttackAbility::Construct() {
    Ability::Construct();
    if (Character* unit = Unit()) navigationAgent = unit->gameObject().GetComponent<engine::NavMeshAgent>();
    // Taken once, before any slowdown. Later code sets the speed from this value, so repeated
    // attacks do not slow the unit further each time.
    if (engine::NavMeshAgent* agent = navigationAgent.get()) initialNavigationAgentSpeed = agent->speed();
}

// Delays that add up to nothing would make the wind-up and recovery scale infinite, so such content is
// turned down here rather than attacking every frame with a meaningless timing.
void MeleeAttackAbility::Initialize() {
    Ability::Initialize();
    SetAgroTarget(nullptr);
    state = AbilityState::None;
    float total = preAttackDelay + postAttackDelay;
    // The sum alone is not enough: delays of -1 and 2 add up to 1 but would put the end of the
    // wind-up in the past. The finite check also turns down NaN.
    delaysValid = std::isfinite(total) && total > 0 && preAttackDelay >= 0 && postAttackDelay >= 0;
    if (!delaysValid)
        engine::Log::Error("MeleeAttackAbility on " + gameObject().name() +
                           ": preAttackDelay + postAttackDelay must be above 0; the attack is off");
}

void MeleeAttackAbility::Dispose() {
    SetAgroTarget(nullptr);
    // The unit may be reused from the pool, so the sides of this life must not carry over into the
    // next.
    agressableCharacters.clear();
    Ability::Dispose();
}

void MeleeAttackAbility::OnDeactivated() {
    Ability::OnDeactivated();
    hasNavigationTarget = false;
    // An attack may be cut off halfway, so the slowdown is undone here too.
    if (engine::NavMeshAgent* agent = navigationAgent.get()) agent->set_speed(initialNavigationAgentSpeed);
    if (state != AbilityState::None) RemoveAnimation();
    state = AbilityState::None;
}

bool MeleeAttackAbility::TargetInFront(bool checkSideways) const {
    Character* unit = Unit();
    Character* current = target.get();
    if (!unit || !current) return false;
    // A target at exactly attackRange counts as out of reach.
    if (engine::Vector3::Distance(unit->Position(), current->Position()) >= attackRange) return false;
    engine::Vector3 local = unit->transform().InverseTransformPoint(current->Position());
    if (local.z <= kBehind) return false;
    return !checkSideways || std::fabs(local.x) < attackRange;
}

void MeleeAttackAbility::RequestAnimation() {
    // Looked up on first use and tried again while missing; without an animator the attack runs
    // with no animation.
    if (!animatorAbility) animatorAbility = GetAbility<AnimatorAbility>();
    if (AnimatorAbility* animator = animatorAbility.get())
        animator->SetAnimation(this, attackAnimation.get(), kAttackPriority, attackRate);
}

void MeleeAttackAbility::RemoveAnimation() {
    if (AnimatorAbility* animator = animatorAbility.get())
        animator->RemoveAnimation(this, attackAnimation.get());
}

void MeleeAttackAbility::StartWindUp(float now) {
    state = AbilityState::PreAttack;
    // The end time is fixed when the phase starts, so a new attack rate takes effect from the next
    // phase.
    stateEndTime = now + CycleScale() * preAttackDelay;
    RequestAnimation();
}

void MeleeAttackAbility::Strike(float now) {
    Character* unit = Unit();
    // PassiveAct has already checked that there is a target. Reach is tested when the wind-up
    // starts, not again here.
    if (HealthAbility* health = target->GetAbility<HealthAbility>())
        health->Damage(Tovarin::Damage{unit ? unit->Position() : engine::Vector3(), unit, damage});
    state = AbilityState::PostAttack;
    stateEndTime = now + CycleScale() * postAttackDelay;
    // Plays with no delay, and also when the target has no HealthAbility.
    if (attackClip)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(attackClip, 0);
}

void MeleeAttackAbility::StopAttacking() {
    state = AbilityState::None;
    if (engine::NavMeshAgent* agent = navigationAgent.get()) agent->set_speed(initialNavigationAgentSpeed);
    RemoveAnimation();
}

void MeleeAttackAbility::PassiveAct() {
    if (!delaysValid) return;
    if (!target) {
        hasNavigationTarget = false;
        if (state != AbilityState::None) {
            if (engine::NavMeshAgent* agent = navigationAgent.get())
                agent->set_speed(initialNavigationAgentSpeed);
            RemoveAnimation();
        }
        return;
    }
    float now = Now();
    // At most one change of state happens per call, and the next phase counts from the current
    // time: a wind-up due at 1.0 s but seen at 1.1 s starts its recovery at 1.1 s.
    switch (state) {
        case AbilityState::None:
            if (TargetInFront(false)) {
                if (engine::NavMeshAgent* agent = navigationAgent.get())
                    agent->set_speed(initialNavigationAgentSpeed * kAttackSlowdown);
                StartWindUp(now);
            }
            break;
        case AbilityState::PreAttack:
            if (now > stateEndTime) Strike(now);
            break;
        case AbilityState::PostAttack:
            if (now > stateEndTime) {
                // Another wind-up keeps the slowdown already set; only StopAttacking gives the
                // speed back.
                if (TargetInFront(true))
                    StartWindUp(now);
                else
                    StopAttacking();
            }
            break;
    }
}

}  // namespace Tovarin
