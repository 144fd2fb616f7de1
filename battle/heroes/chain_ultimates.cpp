/*
 * Carries out two ultimates that strike along a path. Both copy the character system's slot arrays
 * into a job, wait a frame, and then damage the chosen slots whose characters still exist. Zeus
 * does this once and walks the resulting chain in order, drawing a segment to each victim. The
 * Barbarian repeats it while the axe flies, with a list of slots already hit that outlives the
 * single jobs. Each job's Dispose frees its copies and its result, while the hit list belongs to
 * the routine.
 */
#include "battle/heroes/chain_ultimates.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/heroes/hero_selection.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"

namespace Tovarin {

namespace {

using HeroSelection::DisposeIfCreated;
using HeroSelection::kAllocator;
using HeroSelection::LiveCharacter;
using HeroSelection::ScheduledJob;

const engine::Vector3 kChestHeight{0, 1, 0};

// The result is squared, so compare it with another square or with radius * radius, never with a
// plain distance.
float GroundDistanceSqr(engine::Vector3 a, engine::Vector3 b) {
    float x = a.x - b.x;
    float z = a.z - b.z;
    return x * x + z * z;
}

float AttackDamage(Character* hero) {
    auto* attack = hero->GetAbility<IAttackAbility>();
    // A hero without an attack ability still strikes, with damage 0.
    return attack ? attack->Damage() : 0;
}

void Strike(Character* victim, engine::Vector3 from, Character* hero, float damage) {
    if (auto* health = victim->GetAbility<HealthAbility>()) health->Damage(Damage{from, hero, damage});
}

}  // namespace

// ---- Zeus ----

int ZeusAbility::NeededSquadsCount() const {
    // An empty list has to leave here: `last` would be -1, and std::clamp needs its upper bound to
    // be no less than its lower one.
    if (squadAttacksPerLevel.empty()) return 0;
    Character* hero = Unit();
    int last = static_cast<int>(squadAttacksPerLevel.size()) - 1;
    // With entries {1, 2, 4}, level 1 gives 2 and level 7 is clamped to the last entry, 4. A
    // missing hero counts as level 0.
    int level = std::clamp(hero ? hero->Level() : 0, 0, last);
    return std::max(0, squadAttacksPerLevel[static_cast<size_t>(level)]);
}

void ZeusAbility::PickUnitsChainJob::Execute() {
    int count = existing.Length();
    // Holds squad ids, not slots: once a squad's nearest member wins a pass, the whole squad is
    // left out of later passes.
    std::vector<int> chosen;
    for (int pass = 0; pass < neededSquadsCount; ++pass) {
        int nearest = -1;
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i < count; ++i) {
            if (!existing[i] || groups[i] != attackGroup) continue;
            if (std::find(chosen.begin(), chosen.end(), squads[i]) != chosen.end()) continue;
            float distance = GroundDistanceSqr(position, positions[i]);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        // The side has fewer squads than asked for; the chain goes on with those found.
        if (nearest < 0) break;
        chosen.push_back(squads[nearest]);
    }
    if (chosen.empty()) return;
    std::vector<int> candidates = HeroSelection::SquadMembers(existing, groups, squads, attackGroup, chosen);
    engine::Vector3 from = position;
    // Distance is measured from the last victim, not from the hero. With the hero at x = 0 and
    // enemies at 2, -3 and 5, the order is 2, then 5 (3 away against 5), then -3.
    while (!candidates.empty()) {
        size_t next = 0;
        float best = std::numeric_limits<float>::infinity();
        for (size_t c = 0; c < candidates.size(); ++c) {
            float distance = GroundDistanceSqr(from, positions[candidates[c]]);
            if (distance < best) {
                best = distance;
                next = c;
            }
        }
        selectedCharacters.Add(candidates[next]);
        from = positions[candidates[next]];
        // Erasing in place keeps the candidates in slot order, which the tie rule depends on;
        // swapping in the last one would break it.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(next));
    }
}

void ZeusAbility::PickUnitsChainJob::Dispose() {
    // The result is freed together with the inputs, so the slots must be copied out before this
    // runs.
    DisposeIfCreated(selectedCharacters);
    DisposeIfCreated(positions);
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
    DisposeIfCreated(squads);
}

engine::Routine ZeusAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side) co_return;
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system) co_return;
    PickUnitsChainJob job;
    job.position = Unit()->transform().position();
    job.attackGroup = TargetSideIndex(side);
    job.neededSquadsCount = NeededSquadsCount();
    job.selectedCharacters = engine::NativeList<int>(kAllocator);
    job.positions = system->previousPositions.ToArray(kAllocator);
    job.existing = system->existingCharacters.ToArray(kAllocator);
    job.groups = system->groups.ToArray(kAllocator);
    job.squads = system->squads.ToArray(kAllocator);
    // The job's arrays move into `selection` here, so `job` must not be used afterwards.
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};

    std::vector<int> chain = selection.Take(&PickUnitsChainJob::selectedCharacters);
    Character* hero = Unit();
    float damage = AttackDamage(hero);
    // Read again after the wait: the chain was chosen from where the hero stood at the cast, but
    // the hits and the first segment start from where it stands now.
    engine::Vector3 origin = hero->transform().position();
    engine::Vector3 previous = origin + kChestHeight;
    for (int slot : chain) {
        Character* victim = LiveCharacter(slot);
        // A victim that is gone leaves `previous` alone, so the next segment reaches back to the
        // last point actually struck.
        if (!victim) continue;
        // Taken before the strike, so the segment's place does not depend on what the hit does to
        // the victim.
        engine::Vector3 point = victim->transform().position() + kChestHeight;
        Strike(victim, origin, hero, damage);
        if (lightningTemplate) {
            if (engine::GameObject* segment = lightningTemplate.Instantiate()) {
                engine::Vector3 toPrevious = previous - point;
                float length = toPrevious.magnitude();
                // A zero vector has no direction to look along, so two coinciding points get the
                // identity rotation.
                engine::Quaternion facing =
                    length > 0 ? engine::Quaternion::LookRotation(toPrevious) : engine::Quaternion::identity;
                segment->transform().SetPositionAndRotation(point, facing);
                float width = effectXYScalingCurve.Evaluate(length);
                segment->transform().set_localScale(engine::Vector3{width, length, width});
                engine::Destroy(segment, kSegmentLifetime);
            }
        }
        previous = point;
    }
}

// ---- Barbarian ----

void BarbarianAbility::OnHit(Ballistic* axe, Throw& flight) {
    // Disconnected first, so a throw handles its landing once.
    flight.hit.Disconnect();
    if (axe) engine::Destroy(&axe->gameObject(), kAxeLifetimeAfterHit);
    // The landed axe exists for another second; without this flag the routine would keep damaging
    // enemies around it for that time.
    flight.continueRoutine = false;
}

void BarbarianAbility::AxeDamageJob::Execute() {
    int count = existing.Length();
    // Squared once for the whole scan. A radius of 1.5 gives 2.25, and an enemy exactly 1.5 away
    // is not hit.
    float radiusSqr = radius * radius;
    for (int i = 0; i < count; ++i) {
        if (!existing[i] || groups[i] != attackGroup) continue;
        if (!(GroundDistanceSqr(axePosition, positions[i]) < radiusSqr)) continue;
        if (std::find(affectedCharacters.begin(), affectedCharacters.end(), i) != affectedCharacters.end())
            continue;
        // Recorded at selection, before any damage is dealt, so the next scan of this throw passes
        // over the slot.
        affectedCharacters.Add(i);
        damageCharaters.Add(i);
    }
}

void BarbarianAbility::AxeDamageJob::Dispose() {
    DisposeIfCreated(damageCharaters);
    DisposeIfCreated(positions);
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
}

namespace {

// The throw's hit-so-far list lives as long as the routine, which may end with the hero mid-flight.
struct OwnedSlots {
    // Persistent because the list is used across many frames, unlike the copies made for each job.
    OwnedSlots() : slots(engine::Allocator::Persistent) {}
    // A copy would free the same list a second time.
    OwnedSlots(const OwnedSlots&) = delete;
    OwnedSlots& operator=(const OwnedSlots&) = delete;
    ~OwnedSlots() { DisposeIfCreated(slots); }
    engine::NativeList<int> slots;
};

}  // namespace

engine::Routine BarbarianAbility::HeroAbilityRoutine() {
    const CharactersGroup* side = TargetSide();
    if (!side || !axeTemplate) co_return;
    Character* hero = Unit();
    const engine::Transform& hand = axeTransformTarget ? *axeTransformTarget : hero->transform();
    engine::Vector3 start = hand.position();
    // Fixed at the throw: a hero that turns or moves later does not bend the path.
    engine::Vector3 target = start + hand.forward() * throwDistance;
    engine::GameObject* axe = axeTemplate.Instantiate();
    if (!axe) co_return;
    axe->transform().SetPositionAndRotation(start, hand.rotation());
    auto* ballistic = axe->GetComponent<Ballistic>();
    // Without a Ballistic nothing would report the landing that ends the loop, so such an axe is
    // removed at once.
    if (!ballistic) {
        engine::Destroy(axe);
        co_return;
    }
    ballistic->SetFlight(start, target, throwDistance);
    ballistic->sourceCharacter = hero;
    // The handler holds the throw, not the hero: it may run after the hero went back to the pool.
    auto flight = std::make_shared<Throw>();
    flight->axe = axe;
    flight->hit = ballistic->OnHit.Add([flight](Ballistic* hit) { OnHit(hit, *flight); }, axe);
    int group = TargetSideIndex(side);
    OwnedSlots hitSoFar;

    // One round takes two frames: one for the job, one after the strikes. The flag is tested at
    // the top, so a scan under way when the axe lands still deals its damage.
    while (flight->continueRoutine) {
        CharacterSystem* system = CharacterSystem::Instance();
        engine::GameObject* flying = flight->axe.get();
        if (!system || !flying) break;
        AxeDamageJob job;
        job.axePosition = flying->transform().position();
        job.attackGroup = group;
        job.radius = radius;
        // Shares the routine's list instead of starting a new one; the slots the job adds are what
        // keeps later rounds from hitting them again.
        job.affectedCharacters = hitSoFar.slots;
        job.damageCharaters = engine::NativeList<int>(kAllocator);
        job.positions = system->previousPositions.ToArray(kAllocator);
        job.existing = system->existingCharacters.ToArray(kAllocator);
        job.groups = system->groups.ToArray(kAllocator);
        // Saved before the job is moved away. The hit comes from where the axe was when the scan
        // began.
        engine::Vector3 from = job.axePosition;
        ScheduledJob run(std::move(job));
        co_await engine::NextFrame{};

        std::vector<int> hitNow = run.Take(&AxeDamageJob::damageCharaters);
        Character* thrower = Unit();
        // The hero may have left during the wait; the throw then ends without dealing the damage
        // just found.
        if (!thrower) break;
        float damage = AttackDamage(thrower);
        for (int slot : hitNow)
            if (Character* victim = LiveCharacter(slot)) Strike(victim, from, thrower, damage);
        co_await engine::NextFrame{};
    }
}

}  // namespace Tovarin
