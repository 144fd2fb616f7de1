/*
 * Gives a paladin squad one shared last stand. Each ability hooks its own unit's health as a
 * damage modifier, and at the war's start the paladins under one parent transform come to hold the
 * same sibling list. A hit that would kill a paladin still in None moves the initialized siblings
 * that are also in None to InProgress, where hits are zeroed. PassiveAct ends each shield on its
 * own timer, and SetDone takes the modifier off, so later hits land in full. Dispose undoes all
 * this for the next pooled life.
 */
#include "battle/auras/paladin_ability.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"
#include "frameworks/units/active_component_extensions.h"

namespace Tovarin {

namespace {

float Now() {
    return static_cast<float>(engine::Time::time());
}

// The defence a hit on `health` is measured against, its modifiers applied.
float EffectiveDefense(HealthAbility* health) {
    float defense = health->Defense();
    const auto modifiers = health->DefenseModifiers;
    for (const auto& handle : modifiers)
        if (IDefenseModifier* modifier = handle.get()) defense = modifier->ModifyDefense(defense);
    return defense;
}

}  // namespace

void PaladinAbility::Initialize() {
    Ability::Initialize();
    state = AbilityState::None;
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&PaladinAbility::OnWarStarted>(this);
        subscribedWar = war;
    }
    healthAbility = GetAbility<HealthAbility>();
    if (HealthAbility* health = healthAbility.get()) health->AddDamageModifier(this);
}

void PaladinAbility::Dispose() {
    // Removed from the manager that was subscribed to, not from whatever Instance() returns by
    // now.
    if (WarManager* war = subscribedWar.get()) war->Started.Remove<&PaladinAbility::OnWarStarted>(this);
    subscribedWar = nullptr;
    if (HealthAbility* health = healthAbility.get()) health->RemoveDamageModifier(this);
    healthAbility = nullptr;
    UnitFramework::RemoveActivator(this, this);
    // A pooled paladin comes back in another squad, maybe of the other side: it leaves this one.
    if (siblings)
        std::erase_if(*siblings, [this](const engine::Ref<PaladinAbility>& sibling) {
            return !sibling.get() || sibling.get() == this;
        });
    // Drops only this paladin's share; the list lives on while another sibling holds it.
    siblings.reset();
    leader = nullptr;
    state = AbilityState::None;
    Ability::Dispose();
}

void PaladinAbility::OnWarStarted(WarManager*) {
    // The first paladin to hear the start sets the leader of the whole squad, itself included, so
    // the handlers of the others stop here.
    if (leader.get()) return;
    Character* owner = Unit();
    engine::Transform* squad = owner ? owner->transform().parent() : nullptr;
    auto gathered = std::make_shared<Siblings>();
    if (squad) {
        for (PaladinAbility* paladin : squad->gameObject().GetComponentsInChildren<PaladinAbility>())
            gathered->emplace_back(paladin);
    } else {
        gathered->emplace_back(this);
    }
    for (const engine::Ref<PaladinAbility>& sibling : *gathered) {
        PaladinAbility* paladin = sibling.get();
        if (!paladin) continue;
        paladin->leader = this;
        paladin->siblings = gathered;
    }
}

Damage PaladinAbility::ModifyDamage(Damage damage) {
    HealthAbility* health = healthAbility.get();
    if (!health) return damage;
    if (state == AbilityState::InProgress) {
        damage.damage = 0;
    } else if (state == AbilityState::None) {
        // Judged with the defence the hit will meet, so an aura that lowers it still leaves 1 health.
        float defense = EffectiveDefense(health);
        // With 30 health and 5 defence, a hit of 40 takes 35 and is lethal, while a hit of 34
        // takes 29 and passes unchanged.
        if (health->Health() - std::max(damage.damage - defense, 0.0f) <= 0) {
            if (siblings) {
                // Looping over a copy keeps the iteration valid if the shared list changes while
                // shields are being raised.
                const Siblings squad = *siblings;
                for (const engine::Ref<PaladinAbility>& sibling : squad) {
                    PaladinAbility* paladin = sibling.get();
                    if (paladin && paladin->IsLifetimeInitialized() && paladin->state == AbilityState::None)
                        paladin->SetInProgress();
                }
            }
            // Still None when this paladin was never grouped or the loop skipped it; otherwise the
            // loop has already shielded it.
            if (state == AbilityState::None) SetInProgress();
            // The defence is added back because it is still to be subtracted: 30 + 5 - 1 = 34 raw
            // damage becomes 29 and leaves 1 health.
            damage.damage = std::max(health->Health() + defense - 1, 0.0f);
        }
    }
    return damage;
}

void PaladinAbility::SetInProgress() {
    Character* owner = Unit();
    // A missing template, owner or instance only skips the shield object; the protection below
    // starts regardless.
    if (shieldTemplate && owner) {
        if (engine::GameObject* shield = shieldTemplate.Instantiate(&transform())) {
            shield->transform().SetPositionAndRotation(owner->transform().position(),
                                                       engine::Quaternion::identity);
            engine::Destroy(shield, kShieldTime);
        }
    }
    state = AbilityState::InProgress;
    inProgressStartTime = Now();
    UnitFramework::AddActivator(this, this);
}

void PaladinAbility::PassiveAct() {
    // A shield raised at 10 is still up at exactly 12 and ends on the first call after that.
    if (state == AbilityState::InProgress && Now() > inProgressStartTime + kShieldTime) SetDone();
}

void PaladinAbility::SetDone() {
    UnitFramework::RemoveActivator(this, this);
    state = AbilityState::Done;
    if (HealthAbility* health = healthAbility.get()) health->RemoveDamageModifier(this);
}

}  // namespace Tovarin
