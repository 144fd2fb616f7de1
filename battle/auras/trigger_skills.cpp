/*
 * Runs skills off the health events of their own unit, hooked in Initialize and unhooked in
 * Dispose. The priest and the minotaur also unhook when they fire, which limits them to once per
 * life, while the giant and the elemental answer the kill. Area skills start a slot selection,
 * wait a frame and then look each slot up again, because its character may have gone in between.
 * Work that must outlast a dying unit runs on the time manager with its data passed by value; the
 * priest hosts its own routine.
 */
#include "battle/auras/trigger_skills.h"

#include <algorithm>
#include <utility>

#include "battle/auras/near_slots.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/world/characters_group.h"
#include "battle/world/scheduled_job.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/math/quaternion.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"

namespace Tovarin {

namespace {

void MakeEffect(const engine::Template& effect, engine::Vector3 position, engine::Quaternion rotation,
                float lifetime) {
    if (!effect) return;
    engine::GameObject* made = effect.Instantiate(nullptr);
    if (!made) return;
    made->transform().SetPositionAndRotation(position, rotation);
    engine::Destroy(made, lifetime);
}

// Parameters are taken by value because the routine is suspended for a frame after OnKilled has
// returned; a reference to one of its locals would dangle.
engine::Routine ExplosionRoutine(engine::Vector3 center, float radius, engine::Ref<Character> giant,
                                 CharactersGroupPtr side, float amount) {
    ScheduledJob<NearSlotsJob> selection(NearSlotsJob(center, radius));
    co_await engine::NextFrame{};
    for (int slot : selection.Take(&NearSlotsJob::result)) {
        Character* victim = LiveCharacterAt(slot);
        // Compared with the group saved at death, not the giant's current one, which may change
        // once it is reused. If that group is null, characters without a group are the ones
        // spared.
        if (!victim || victim->group.get() == side.get()) continue;
        if (auto* health = victim->GetAbility<HealthAbility>()) health->Damage({center, giant, amount});
    }
}

// Level stats are applied when a pooled unit initializes, which is after this frame: the minions' damage
// is set once they are in play.
engine::Routine MinionDamageRoutine(std::vector<engine::Ref<Character>> minions, float damage) {
    co_await engine::NextFrame{};
    for (const engine::Ref<Character>& held : minions) {
        // A minion can be gone after a single frame, so each reference is resolved again here.
        Character* minion = held.get();
        if (!minion) continue;
        if (auto* attack = minion->GetAbility<IAttackAbility>()) attack->SetDamage(damage);
    }
}

}  // namespace

// ---- Priest ----

void PriestAbility::Initialize() {
    Ability::Initialize();
    healthAbility = GetAbility<HealthAbility>();
    if (HealthAbility* health = healthAbility.get()) health->Damaged.Add<&PriestAbility::OnDamaged>(this);
}

// Clearing the reference makes a second call harmless: OnDamaged gets here first, and Dispose
// calls it again later.
void PriestAbility::Unsubscribe() {
    if (HealthAbility* health = healthAbility.get()) health->Damaged.Remove<&PriestAbility::OnDamaged>(this);
    healthAbility = nullptr;
}

void PriestAbility::Dispose() {
    Unsubscribe();
    Ability::Dispose();
}

void PriestAbility::OnDamaged(HealthAbility*, Damage) {
    // Unhooking comes first so a second hit can't start another heal. It also means that a first
    // hit taken while inactive uses up the skill without healing.
    Unsubscribe();
    if (isActiveAndEnabled()) StartRoutine(HealRoutine());
}

engine::Routine PriestAbility::HealRoutine() {
    Character* priest = Unit();
    if (!priest) co_return;
    // The centre is fixed at the moment of the routine's start; a priest that moves before the
    // next frame still heals around this spot.
    engine::Vector3 center = priest->Position();
    if (healTemplate) {
        if (engine::GameObject* made = healTemplate.Instantiate(nullptr)) {
            made->transform().SetPositionAndRotation(center, made->transform().rotation());
            engine::Destroy(made, kEffectLifetime);
        }
    }
    ScheduledJob<NearSlotsJob> selection(NearSlotsJob(center, radius));
    co_await engine::NextFrame{};

    std::vector<int> slots = selection.Take(&NearSlotsJob::result);
    // Fetched again because the unit may have gone during the wait.
    priest = Unit();
    if (!priest || healsPerLevel.empty()) co_return;
    // With three heals, level 5 uses index 2 and level -1 uses index 0. The empty list had to be
    // ruled out above, as it would give an upper bound of -1, below the lower one.
    int level = std::clamp(priest->Level(), 0, static_cast<int>(healsPerLevel.size()) - 1);
    float amount = healsPerLevel[static_cast<size_t>(level)];
    for (int slot : slots) {
        Character* friendOf = LiveCharacterAt(slot);
        // Nothing leaves out the priest, so it heals itself too when its own slot is in the
        // selection.
        if (!SameSide(friendOf, priest)) continue;
        if (auto* health = friendOf->GetAbility<HealthAbility>()) health->Heal({priest, amount});
    }
}

// ---- Minotaur ----

void MinotaurAbility::Initialize() {
    Ability::Initialize();
    raging = false;
    healthAbility = GetAbility<HealthAbility>();
    if (HealthAbility* health = healthAbility.get()) health->Damaged.Add<&MinotaurAbility::OnDamaged>(this);
}

void MinotaurAbility::Unsubscribe() {
    if (HealthAbility* health = healthAbility.get())
        health->Damaged.Remove<&MinotaurAbility::OnDamaged>(this);
    healthAbility = nullptr;
}

void MinotaurAbility::Dispose() {
    Unsubscribe();
    // The saved numbers mean something only after a rage. Writing them back, rather than dividing
    // by the modifiers, restores the exact values.
    if (IAttackAbility* attack = raging ? ragedAttack.get() : nullptr) {
        attack->SetAttackRate(rateBefore);
        attack->SetDamage(damageBefore);
    }
    ragedAttack = nullptr;
    raging = false;
    // The effect was taken from the pool, so it goes back there instead of being destroyed.
    if (engine::GameObject* effect = lowHealthEffectInstance.get())
        LifetimeManagement::LifetimePool::RestoreInstance(effect);
    lowHealthEffectInstance = nullptr;
    Ability::Dispose();
}

void MinotaurAbility::OnDamaged(HealthAbility* health, Damage) {
    // The comparison is strict: with a filter of 0.3, a unit at exactly 0.3 stays calm and keeps
    // listening, and one at 0.29 rages.
    if (!health || !(health->NormalizedHealth() < healthFilter)) return;
    // A second rage would save the boosted values as the originals and multiply them again, so the
    // unit stops listening before anything changes.
    Unsubscribe();
    Character* owner = Unit();
    if (!owner) return;
    raging = true;
    if (auto* attack = owner->GetAbility<IAttackAbility>()) {
        ragedAttack = attack;
        // Both values are read before either is set. With the default modifiers, a rate of 2
        // becomes 1.4 and a damage of 10 becomes 13.
        rateBefore = attack->AttackRate();
        damageBefore = attack->Damage();
        attack->SetAttackRate(rateBefore * attackRateModifier);
        attack->SetDamage(damageBefore * attackDamageModifier);
    }
    if (lowHealthEffect) {
        engine::Quaternion rotation = engine::Quaternion::identity;
        lowHealthEffectInstance = LifetimeManagement::LifetimePool::GetInstance(
            lowHealthEffect, &owner->transform(), owner->transform().position(), rotation);
    }
}

// ---- Molten giant ----

void MoltenGiantAbility::Initialize() {
    Ability::Initialize();
    health = GetAbility<HealthAbility>();
    if (HealthAbility* own = health.get()) own->Killed.Add<&MoltenGiantAbility::OnKilled>(this);
}

void MoltenGiantAbility::Dispose() {
    if (HealthAbility* own = health.get()) own->Killed.Remove<&MoltenGiantAbility::OnKilled>(this);
    health = nullptr;
    Ability::Dispose();
}

void MoltenGiantAbility::OnKilled(HealthAbility*, Damage) {
    Character* giant = Unit();
    if (!giant) return;
    // Position, damage and group are all read now, while the giant still holds the values of this
    // life.
    engine::Vector3 center = giant->Position();
    MakeEffect(explosionTemplate, center, engine::Quaternion::identity, kEffectLifetime);
    auto* attack = giant->GetAbility<IAttackAbility>();
    // Without an attack the explosion still runs, with an amount of 0.
    float amount = attack ? attack->Damage() : 0;
    // The driver hosts the routine: the giant goes back to the pool before its explosion lands.
    if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
        driver->StartRoutine(ExplosionRoutine(center, radius, giant, giant->group, amount));
}

// ---- Elemental ----

void ElementalAbility::Initialize() {
    Ability::Initialize();
    health = GetAbility<HealthAbility>();
    if (HealthAbility* own = health.get()) own->Killed.Add<&ElementalAbility::OnKilled>(this);
}

void ElementalAbility::Dispose() {
    if (HealthAbility* own = health.get()) own->Killed.Remove<&ElementalAbility::OnKilled>(this);
    health = nullptr;
    Ability::Dispose();
}

void ElementalAbility::OnKilled(HealthAbility*, Damage) {
    using LifetimeManagement::LifetimePool;
    Character* elemental = Unit();
    if (!elemental) return;
    engine::Vector3 center = elemental->Position();
    engine::Quaternion rotation = elemental->transform().rotation();
    if (spawnEffect) {
        if (engine::GameObject* effect = LifetimePool::GetInstance(spawnEffect, nullptr)) {
            // Only the position is replaced; the effect keeps the rotation it came with.
            effect->transform().SetPositionAndRotation(center, effect->transform().rotation());
            LifetimePool::RestoreInstance(effect, kEffectLifetime);
        }
    }
    if (!minionTemplate) return;
    auto* attack = elemental->GetAbility<IAttackAbility>();
    // An attack of 10 with the default modifier gives each minion 5; the damage is not divided
    // between the two.
    float damage = (attack ? attack->Damage() : 0) * minionDamageModifier;
    auto* agressive = elemental->GetAbility<IAgressiveAbility>();
    engine::Vector3 right = elemental->transform().right();
    std::vector<engine::Ref<Character>> minions;
    // An elemental at the origin with right (1, 0, 0) places minions at (1, 0, 0) and (-1, 0, 0),
    // both facing as it did.
    for (engine::Vector3 position : {center + right, center - right}) {
        auto* minion = LifetimePool::GetInstance<Character>(minionTemplate, nullptr, position, rotation);
        if (!minion) continue;
        minion->group = elemental->group;
        minion->SetLevel(elemental->Level());
        // Assigned, not appended: a pooled minion keeps the lists of its earlier lives.
        if (auto* own = minion->GetAbility<IAgressiveAbility>(); own && agressive)
            own->SetAgressableGroups(agressive->AgressableGroups());
        // Set after the level and once more a frame later by MinionDamageRoutine, since level
        // stats would otherwise replace it.
        if (auto* minionAttack = minion->GetAbility<IAttackAbility>()) minionAttack->SetDamage(damage);
        minions.emplace_back(minion);
    }
    if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
        driver->StartRoutine(MinionDamageRoutine(std::move(minions), damage));
}

}  // namespace Tovarin
