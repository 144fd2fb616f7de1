/*
 * Runs the ranged attack as a three-state cycle driven by PassiveAct once a target is set. Idle
 * turns into a wind-up when the target is in reach, the end of the wind-up calls Fire, and the end
 * of the recovery either starts the next wind-up or goes back to idle. Construct stores the
 * agent's normal speed, which the wind-up reduces and the return to idle restores. Initialize
 * judges the delays, and PassiveAct does nothing when they were rejected.
 */
#include "battle/combat/range_attack_ability.h"

#include <cmath>

#include "battle/combat/ballistic_ammo.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

// The attack does not observe the target's lifetime; PassiveAct checks it on each call instead.
void RangeAttackAbility::SetAgroTarget(Character* value) {
    target = value;
    hasNavigationTarget = value != nullptr;
}

// Without a target this returns a default vector, so HasNavigationTarget has to be asked first.
engine::Vector3 RangeAttackAbility::GetNavigationTarget() const {
    Character* current = target.get();
    return current ? current->Position() : engine::Vector3();
}

void RangeAttackAbility::Construct() {
    Ability::Construct();
    if (Character* unit = Unit()) navigationAgent = unit->gameObject().GetComponent<engine::NavMeshAgent>();
    // Read once, before any slowdown, because this value is what the speed is later restored to.
    // Reading it during an attack would make the slowdown permanent.
    if (engine::NavMeshAgent* agent = navigationAgent.get()) navigationSpeed = agent->speed();
}

// Delays that add up to nothing make the cycle's scale infinite: such content is turned down here.
void RangeAttackAbility::Initialize() {
    Ability::Initialize();
    target = nullptr;
    state = AbilityState::None;
    float total = preAttackDelay + postAttackDelay;
    // Each delay is checked as well as the sum: -1 and 2 add up to a valid 1 but would put the end
    // of the wind-up in the past. The finite check also turns down NaN.
    delaysValid = std::isfinite(total) && total > 0 && preAttackDelay >= 0 && postAttackDelay >= 0;
    if (!delaysValid)
        engine::Log::Error("RangeAttackAbility on " + gameObject().name() +
                           ": preAttackDelay + postAttackDelay must be above 0; the attack is off");
}

void RangeAttackAbility::Dispose() {
    // Initialize does not refill the groups, so they must be assigned again before the ability can
    // be given enemies to look for.
    agressableCharacters.clear();
    Ability::Dispose();
}

void RangeAttackAbility::OnDeactivated() {
    Ability::OnDeactivated();
    // The target itself is kept; the cleared flag makes NeedsTarget true, so a search can set it
    // again.
    hasNavigationTarget = false;
    if (engine::NavMeshAgent* agent = navigationAgent.get()) agent->set_speed(navigationSpeed);
}

// The comparison is strict: a target at exactly attackRange is out of reach, and so is a missing
// one.
bool RangeAttackAbility::InReach() const {
    Character* unit = Unit();
    Character* current = target.get();
    return unit && current && engine::Vector3::Distance(unit->Position(), current->Position()) < attackRange;
}

void RangeAttackAbility::RemoveAnimation() {
    if (AnimatorAbility* animator = animatorAbility.get())
        animator->RemoveAnimation(this, attackAnimation.get());
}

// Expects a live target, which PassiveAct has checked just before. If the pool gives no
// projectile, the recovery and the sound still follow, so the cycle keeps its rhythm.
void RangeAttackAbility::Fire(float now) {
    Character* unit = Unit();
    const engine::Transform& spawn = arrowSpawnPosition ? *arrowSpawnPosition.get() : unit->transform();
    engine::Vector3 p = spawn.position();
    auto* shot = LifetimeManagement::LifetimePool::GetInstance<Ballistic>(arrowTemplate, p, spawn.rotation());
    if (shot) {
        if (auto* ammo = shot->GetComponent<IRangeAmmo>()) ammo->SetDamage(damage);
        engine::Vector3 aim = target->Position();
        // Measured to the target's present position, before height, spread and lead are added, so
        // leading does not lengthen the flight.
        float distance = engine::Vector3::Distance(p, aim);
        shot->SetFlight(p, aim, distance);
        shot->sourceCharacter = unit;
        shot->targetCharacter = target.get();
        engine::Vector3 velocity = target->Velocity();
        // Taken after SetFlight has received the distance. A target moving at 3 along x with a
        // flight of 1/3 s is led by 1; vertical speed is left out.
        float flight = shot->animationDuration;
        shot->targetPosition = aim + engine::Vector3(0, kAimHeight, 0) +
                               engine::Random::Gameplay().insideUnitSphere() * kAimSpread +
                               engine::Vector3(velocity.x * flight, 0, velocity.z * flight);
        lastShot = shot;
    }
    state = AbilityState::PostAttack;
    stateEndTime = now + CycleScale() * postAttackDelay;
    if (attackClip)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(attackClip, 0);
}

void RangeAttackAbility::PassiveAct() {
    if (!delaysValid) return;
    Character* current = target.get();
    // A pooled character can still be referenced after its life has ended, so the pointer alone is
    // not enough.
    if (!current || !current->IsLifetimeInitialized()) {
        hasNavigationTarget = false;
        target = nullptr;
        return;
    }
    float now = static_cast<float>(engine::Time::time());
    switch (state) {
        case AbilityState::None:
            if (InReach()) {
                state = AbilityState::PreAttack;
                stateEndTime = now + CycleScale() * preAttackDelay;
                if (engine::NavMeshAgent* agent = navigationAgent.get())
                    agent->set_speed(navigationSpeed * kAttackSlowdown);
                if (!animatorAbility) animatorAbility = GetAbility<AnimatorAbility>();
                if (AnimatorAbility* animator = animatorAbility.get())
                    animator->SetAnimation(this, attackAnimation.get(), kAttackPriority, attackRate);
            }
            break;
        case AbilityState::PreAttack:
            // Reach is not tested again here: a target that steps out during the wind-up is still
            // shot at.
            if (now > stateEndTime) Fire(now);
            break;
        case AbilityState::PostAttack:
            if (now > stateEndTime) {
                if (InReach()) {
                    state = AbilityState::PreAttack;
                    // The slowdown and the animation request from the first wind-up are still in
                    // force, so only the timer is set.
                    stateEndTime = now + CycleScale() * preAttackDelay;
                } else {
                    state = AbilityState::None;
                    if (engine::NavMeshAgent* agent = navigationAgent.get())
                        agent->set_speed(navigationSpeed);
                    RemoveAnimation();
                }
            }
            break;
    }
}

}  // namespace Tovarin
