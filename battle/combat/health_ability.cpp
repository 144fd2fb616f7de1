/*
 * Keeps a unit's health and carries it through hits, heals and death. A hit passes through the
 * damage modifiers, then the defence modifiers, and what remains is taken from health; reaching
 * zero runs the death sequence, which ends by scheduling the unit's return to the pool. Listeners
 * hear of a kill before the general damage and change events. Initialization and disposal both
 * restore full health, so a pooled unit starts each life fresh.
 */
#include "battle/combat/health_ability.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/animation/animator_ability.h"
#include "battle/combat/i_agressive_ability.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

namespace {

// An entry counts as a duplicate only while its object is alive, so a dead handle does not block
// adding.
template <class I>
void AddUnique(std::vector<UnitFramework::InterfaceRef<I>>& list, I* item) {
    if (!item) return;
    UnitFramework::InterfaceRef<I> handle(item);
    for (const auto& entry : list)
        if (entry.SameAs(handle) && entry.get()) return;
    list.push_back(std::move(handle));
}

// Returns right after erasing, because the erase invalidates the iterator.
template <class I>
void RemoveOne(std::vector<UnitFramework::InterfaceRef<I>>& list, I* item) {
    if (!item) return;
    UnitFramework::InterfaceRef<I> handle(item);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->SameAs(handle)) {
            list.erase(it);
            return;
        }
    }
}

void PlaySound(const AudioClipsGroupPtr& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(clip, HealthAbility::kSoundDelay);
}

}  // namespace

void HealthAbility::AddDamageModifier(IDamageModifier* modifier) {
    AddUnique(DamageModifiers, modifier);
}

void HealthAbility::RemoveDamageModifier(IDamageModifier* modifier) {
    RemoveOne(DamageModifiers, modifier);
}

void HealthAbility::AddDefenseModifier(IDefenseModifier* modifier) {
    AddUnique(DefenseModifiers, modifier);
}

void HealthAbility::RemoveDefenseModifier(IDefenseModifier* modifier) {
    RemoveOne(DefenseModifiers, modifier);
}

void HealthAbility::SetStartHealth(float value) {
    float old = startHealth;
    startHealth = value;
    if (old > 0) {
        // Keeps the ratio: 50 of 100 becomes 100 of 200 when the maximum doubles. A dead unit
        // stays at 0.
        health = health / old * value;
    } else if (isAlive) {
        // No ratio to keep.
        health = value;
    }
    // The negated test also turns a health that is not a number into 0.
    if (!(health > 0)) health = 0;
    if (health > startHealth) health = std::max(startHealth, 0.0f);
}

float HealthAbility::NormalizedHealth() const {
    return startHealth > 0 ? health / startHealth : 0.0f;
}

void HealthAbility::Initialize() {
    Ability::Initialize();
    isAlive = true;
    health = startHealth;
}

void HealthAbility::Dispose() {
    Ability::Dispose();
    isAlive = true;
    health = startHealth;
    // Modifiers belong to one life; kept, they would alter hits on the unit's next one.
    DamageModifiers.clear();
    DefenseModifiers.clear();
}

void HealthAbility::Damage(Tovarin::Damage hit) {
    // Ignoring hits at zero health keeps the death sequence from running twice.
    if (!IsActive() || !(health > 0)) return;

    // Copies: a modifier may take itself off the list while it works.
    const auto damageModifiers = DamageModifiers;
    for (const auto& handle : damageModifiers)
        if (IDamageModifier* modifier = handle.get()) hit = modifier->ModifyDamage(hit);

    // Checked after the modifiers because they can produce a bad value too. The negated test also
    // rejects a damage that is not a number; a rejected hit changes nothing and raises no event.
    if (!(hit.damage >= 0)) {
        engine::Log::Exception(std::invalid_argument("Damage cannot be negative"));
        return;
    }

    float currentDefense = defense;
    const auto defenseModifiers = DefenseModifiers;
    for (const auto& handle : defenseModifiers)
        if (IDefenseModifier* modifier = handle.get())
            currentDefense = modifier->ModifyDefense(currentDefense);

    // A defence that is not a number absorbs the hit rather than poisoning health.
    float loss = hit.damage - currentDefense;
    // Damage 12 against defence 5 costs 7; against defence 20 it costs nothing, where a negative
    // loss would heal.
    if (!(loss > 0)) loss = 0;
    health -= loss;
    if (!(health > 0)) health = 0;

    if (health > 0) {
        PlaySound(hitClip);
    } else {
        RunDeathSequence(hit);
    }

    // The event carries the damage after the damage modifiers but before defence, so it can exceed
    // the health lost.
    Damaged.Invoke(this, hit);
    Changed.Invoke(this);
}

void HealthAbility::RunDeathSequence(const Tovarin::Damage& hit) {
    // Cleared before the event, so a heal attempted by a kill handler is ignored.
    isAlive = false;
    Killed.Invoke(this, hit);

    Character* owner = Unit();
    if (!owner) {
        PlaySound(deathClip);
        return;
    }
    if (auto* agent = owner->GetComponent<engine::NavMeshAgent>()) agent->set_enabled(false);
    if (auto* attack = owner->GetAbility<IAgressiveAbility>()) attack->AddDeactivator(this);

    // Without an animator, or with nothing shown, the death takes no time: the unit must still leave,
    // or its side is never empty and the war never ends.
    float duration = 0;
    if (auto* animator = owner->GetAbility<AnimatorAbility>()) {
        // Has to come before the length is read, or the previous animation would time the return.
        if (deathAnimation) animator->SetAnimation(this, deathAnimation.get(), kDeathAnimationPriority, -1);
        duration = animator->CurrentAnimationLength();
    }
    // An infinite or undefined length would leave the return without a usable delay.
    if (!std::isfinite(duration) || duration < 0) duration = 0;
    LifetimeManagement::LifetimePool::RestoreInstance(&owner->gameObject(), duration + kPoolReturnDelay);

    PlaySound(deathClip);
}

void HealthAbility::Heal(Tovarin::Heal heal) {
    if (!(heal.heal >= 0)) {
        engine::Log::Exception(std::invalid_argument("Heal cannot be negative"));
        return;
    }
    // A dead unit is on its way back to the pool; bringing it back would let it die a second time.
    if (!isAlive) return;
    // At 90 of 100, a heal of 30 stops at 100, yet the event below still reports 30.
    health = std::min(health + heal.heal, startHealth);
    Healed.Invoke(this, heal);
    Changed.Invoke(this);
}

}  // namespace Tovarin
