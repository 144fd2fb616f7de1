/*
 * Carries out the heroes' area abilities as routines. Wizard, Golem, Medusa and Genie share one
 * path: schedule a job that selects character slots, wait a frame, take the result, and turn each
 * slot back into a live character before acting on it. Mars passes its damage to the area damage
 * system at once, and Centaur changes its own hero's defense for a while. Where a target side is
 * needed and there is none, the routine ends without doing anything.
 */
#include "battle/heroes/area_ultimates.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/area_damage_system.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/effects/medusa_stun_effect_ability.h"
#include "battle/effects/sheep_effect_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/heroes/hero_selection.h"
#include "battle/world/character_system.h"
#include "battle/world/filter_characters_by_radius_job.h"
#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

namespace Tovarin {

namespace {

// Shared by the effects made here and independent of the time Golem and Centaur wait, so changing
// an ability's duration does not change how long its effect is shown.
constexpr float kEffectLifetime = 5;
using HeroSelection::DisposeIfCreated;
using HeroSelection::kAllocator;
using HeroSelection::LiveCharacter;
using HeroSelection::ScheduledJob;

}  // namespace

// ---- Wizard ----

engine::Routine WizardAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    // Taken before the wait, so the area stays where the hero cast it even if the hero moves on
    // during the next frame.
    engine::Vector3 center = Unit()->transform().position();
    ScheduledJob selection(FilterCharactersByRadiusJob(TargetSideIndex(side), center, radius));
    MakeEffect(effectTemplate, center, kEffectLifetime);
    co_await engine::NextFrame{};

    std::vector<int> slots = selection.Take(&FilterCharactersByRadiusJob::affectedCharacters);
    for (int slot : slots) {
        // The slot was selected a frame ago, and its character may be gone by now, so it has to be
        // looked up again.
        Character* victim = LiveCharacter(slot);
        if (!victim || !stunTemplate) continue;
        if (auto* stun = victim->AddAbility<StunEffectAbility>(stunTemplate)) stun->source = this;
    }
}

// ---- Golem ----

float GolemAbility::ModifyDefense(float) {
    // Ignores the incoming value: 1 or 0.3 going in both come out as 0.
    return 0;
}

// Counts how many casts cover a victim, keyed by its health ability's instance ID. With two
// overlapping casts the count goes 1, 2; the first Release brings it to 1 and leaves the modifier,
// the second brings it to 0 and removes it.
void GolemAbility::Hold(Character* victim) {
    auto* health = victim->GetAbility<HealthAbility>();
    if (!health) return;
    bool listed = std::any_of(health->DefenseModifiers.begin(), health->DefenseModifiers.end(),
                              [this](const auto& modifier) { return modifier.Is(this); });
    int& count = holds[health->GetInstanceID()];
    // A victim disposed since (its health cleared its modifiers) starts over.
    if (!listed) count = 0;
    ++count;
    health->AddDefenseModifier(this);
}

void GolemAbility::Release(Character* victim) {
    auto* health = victim->GetAbility<HealthAbility>();
    if (!health) return;
    auto found = holds.find(health->GetInstanceID());
    // No entry means there is nothing to let go, for instance when another character has taken the
    // slot since the cast.
    if (found == holds.end()) return;
    if (--found->second > 0) return;
    holds.erase(found);
    health->RemoveDefenseModifier(this);
}

engine::Routine GolemAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    engine::Vector3 center = Unit()->transform().position();
    ScheduledJob selection(FilterCharactersByRadiusJob(TargetSideIndex(side), center, radius));
    MakeEffect(effectTemplate, center, kEffectLifetime);
    co_await engine::NextFrame{};

    // Each cast keeps its own slot list under its own number, so a second cast during the first
    // one's wait does not overwrite the victims still to be released.
    int cast = ++castCount;
    std::vector<int>& affected = casts[cast] =
        selection.Take(&FilterCharactersByRadiusJob::affectedCharacters);
    for (int slot : affected)
        if (Character* victim = LiveCharacter(slot)) Hold(victim);
    co_await engine::WaitForSeconds{duration};

    // Looked up again by number rather than through `affected`, because the entry may have been
    // erased during the wait and the reference would then dangle.
    auto found = casts.find(cast);
    if (found == casts.end()) co_return;  // dropped when the ability was deactivated
    for (int slot : found->second)
        if (Character* victim = LiveCharacter(slot)) Release(victim);
    casts.erase(found);
}

void GolemAbility::OnDeactivated() {
    HeroAbility::OnDeactivated();
    // castCount is left as it is, so a routine still waiting from before cannot pick up the entry
    // of a later cast under its own number.
    casts.clear();
    holds.clear();
}

void GolemAbility::Dispose() {
    casts.clear();
    holds.clear();
    HeroAbility::Dispose();
}

// ---- Mars ----

engine::Routine MarsAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    Character* hero = Unit();
    engine::Vector3 center = hero->transform().position();
    auto* attack = hero->GetAbility<IAttackAbility>();
    // Needs no selection job or extra frame here: the damage value, radius and center are read now
    // and handed over together. Without a damage system or an attack ability the effect is still
    // shown.
    if (AreaDamageSystem* damage = AreaDamageSystem::Instance(); damage && attack)
        damage->AddDamage(attack->Damage(), radius, center, hero, side);
    MakeEffect(effectTemplate, center, kEffectLifetime);
    co_return;
}

// ---- Centaur ----

engine::Routine CentaurAbility::HeroAbilityRoutine() {
    Character* hero = Unit();
    auto* health = hero->GetAbility<HealthAbility>();
    // The modifier goes on the hero itself, so no target side is asked for.
    if (health) health->AddDefenseModifier(this);
    MakeEffect(effectTemplate, hero->transform().position(), kEffectLifetime, &hero->transform());
    co_await engine::WaitForSeconds{duration};
    if (health) health->RemoveDefenseModifier(this);
}

// ---- Medusa ----

void MedusaAbility::SquadJob::Execute() {
    // Gathers the distinct squads of the group in the order their first member appears, then picks
    // one with r and lists its members.
    std::vector<int> ids;
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        if (!existing[i] || groups[i] != group) continue;
        if (std::find(ids.begin(), ids.end(), squads[i]) == ids.end()) ids.push_back(squads[i]);
    }
    // Also protects the next line: size() - 1 on an empty vector would wrap around to a huge
    // unsigned number.
    if (ids.empty()) return;
    float at = r * static_cast<float>(ids.size() - 1);
    // With three squads, r = 0.25 gives 0.5 and rounds to 0, r = 0.6 gives 1.2 and picks 1, and r
    // = 0.75 gives 1.5 and rounds to 2. The first and last squads thus cover half as much of the
    // range as a middle one.
    auto index = static_cast<int>(engine::Mathf::RoundHalfToEven(static_cast<double>(at)));
    int picked = ids[std::clamp(index, 0, static_cast<int>(ids.size()) - 1)];
    for (int slot : HeroSelection::SquadMembers(existing, groups, squads, group, {picked})) result.Add(slot);
}

void MedusaAbility::SquadJob::Dispose() {
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
    DisposeIfCreated(squads);
    DisposeIfCreated(result);
}

engine::Routine MedusaAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system) co_return;
    SquadJob job;
    // Drawn before scheduling, so the job itself does not touch the gameplay random generator.
    job.r = engine::Random::Gameplay().value();
    job.existing = system->existingCharacters.ToArray(kAllocator);
    job.groups = system->groups.ToArray(kAllocator);
    job.squads = system->squads.ToArray(kAllocator);
    job.group = TargetSideIndex(side);
    job.result = engine::NativeList<int>(kAllocator);
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};

    std::vector<int> slots = selection.Take(&SquadJob::result);
    for (int slot : slots) {
        Character* victim = LiveCharacter(slot);
        if (!victim) continue;
        if (stunTemplate) {
            if (auto* stun = victim->AddAbility<MedusaStunEffectAbility>(stunTemplate)) stun->source = this;
        }
        // Made for each live victim at its own position, even when there is no stun template.
        MakeEffect(effectTemplate, victim->transform().position(), kEffectLifetime);
    }
}

// ---- Genie ----

void GenieAbility::SideJob::Execute() {
    int count = existing.Length();
    for (int i = 0; i < count; ++i)
        if (existing[i] && groups[i] == group) result.Add(i);
}

void GenieAbility::SideJob::Dispose() {
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
    DisposeIfCreated(result);
}

engine::Routine GenieAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system) co_return;
    SideJob job;
    job.existing = system->existingCharacters.ToArray(kAllocator);
    job.groups = system->groups.ToArray(kAllocator);
    job.group = TargetSideIndex(side);
    job.result = engine::NativeList<int>(kAllocator);
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};

    std::vector<int> slots = selection.Take(&SideJob::result);
    if (slots.empty()) co_return;
    // Relies on Range leaving out its upper bound: three slots must give 0, 1 or 2. The empty
    // check above keeps the range from being 0 to 0.
    int slot = slots[engine::Random::Gameplay().Range(0, static_cast<int>(slots.size()))];
    Character* victim = LiveCharacter(slot);
    // There is no second pick: if the chosen character is gone or already carries the sheep
    // effect, the cast ends without a victim.
    if (!victim || victim->GetAbility<SheepEffectAbility>() || !sheepEffectTemplate) co_return;
    victim->AddAbility<SheepEffectAbility>(sheepEffectTemplate);
}

}  // namespace Tovarin
