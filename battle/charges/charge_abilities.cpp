/*
 * Runs the opening charges of cavalry, gryphon riders and harpies. The start of the war launches
 * ChoseTarget, which copies the unit registry into a job, waits a frame and hands the slots it
 * found to Draw. Draw settles on a live target and lifts the hold the ability placed on itself in
 * Initialize; from then on PassiveAct either calls Approach or ends the charge through Contact,
 * which puts the hold back. The subclasses share this path and differ in which enemies they
 * consider, how they travel and what they change on the unit while active.
 */
#include "battle/charges/charge_abilities.h"

#include <cmath>
#include <map>
#include <utility>

#include "battle/combat/agressive_system.h"
#include "battle/combat/i_agressive_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character_system.h"
#include "battle/world/scheduled_job.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

namespace {

// The copies are filled in one frame and read back in the next, so they need memory that outlasts
// a frame; in return their containers have to be disposed explicitly.
constexpr auto kAllocator = engine::Allocator::TempJob;
// How fast a gryphon turns toward its target, per second of game time.
constexpr float kTurnRate = 4;

// A job that FillJob turned down holds no containers, yet ChoseTarget still disposes it, so
// uncreated ones must be skipped.
template <class T>
void DisposeIfCreated(T& container) {
    if (container.IsCreated()) container.Dispose();
}

// Slots arrive here a frame after they were listed, so the unit may be gone; a missing system, an
// index out of range and a freed slot all give null.
Character* LiveCharacter(int slot) {
    CharacterSystem* system = CharacterSystem::Instance();
    if (!system || slot < 0 || slot >= system->existingCharacters.Length() ||
        !system->existingCharacters[slot])
        return nullptr;
    return system->characters[slot];
}

// Height is left out, so a flier's altitude does not count against its contact range: (0, 5, 0) to
// (3, 9, 4) gives 5.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The first side the unit attacks; a unit placed without a list fights the war's other side.
const CharactersGroup* TargetSide(const Character* unit, const IAgressiveAbility& agressive) {
    if (!agressive.AgressableGroups().empty()) return agressive.AgressableGroups().front().get();
    WarManager* war = WarManager::Instance();
    if (!war || !unit->group) return nullptr;
    if (unit->group == war->playersGroup) return war->botGroup.get();
    if (unit->group == war->botGroup) return war->playersGroup.get();
    return nullptr;
}

// Fills the copies every target job reads; false when the unit attacks no side.
template <class J>
bool FillJob(Character* unit, J& job) {
    CharacterSystem* system = CharacterSystem::Instance();
    auto* agressive = unit ? unit->GetAbility<IAgressiveAbility>() : nullptr;
    // Both refusals come before the first allocation, so after false there is nothing to free.
    if (!system || !agressive) return false;
    job.attackGroup = system->GroupIndex(TargetSide(unit, *agressive));
    if (job.attackGroup < 0) return false;
    job.position = unit->Position();
    // The job works on copies because the registry may change before the result is read. A harpy's
    // lanes list is not created here; its own ChoseTarget adds it.
    job.positions = system->previousPositions.ToArray(kAllocator);
    job.existing = system->existingCharacters.ToArray(kAllocator);
    job.groups = system->groups.ToArray(kAllocator);
    job.enemies = engine::NativeList<int>(kAllocator);
    return true;
}

}  // namespace

// ---- the common charge ----

void ChargeAbility::FilterEnemiesJob::Execute() {
    int count = existing.Length();
    for (int i = 0; i < count; ++i)
        if (existing[i] && groups[i] == attackGroup) enemies.Add(i);
}

void ChargeAbility::FilterEnemiesJob::Dispose() {
    DisposeIfCreated(positions);
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
    DisposeIfCreated(enemies);
}

void ChargeAbility::Construct() {
    Ability::Construct();
    meleeAttack = GetAbility<MeleeAttackAbility>();
    if (Character* owner = Unit()) navMeshAgent = owner->GetComponent<engine::NavMeshAgent>();
}

void ChargeAbility::Initialize() {
    Ability::Initialize();
    // Covers the case where Construct found no melee ability.
    if (!meleeAttack) meleeAttack = GetAbility<MeleeAttackAbility>();
    target.reset();
    if (WarManager* war = WarManager::Instance()) {
        war->Started.Add<&ChargeAbility::OnWarStarted>(this);
        // Remembered so that Dispose unsubscribes from this very war, whatever Instance returns by
        // then.
        subscribedWar = war;
    }
    // The ability is its own deactivator: it stays off until Draw removes this entry, so a war
    // that offers no candidate leaves it off.
    AddDeactivator(this);
}

void ChargeAbility::Dispose() {
    if (WarManager* war = subscribedWar.get()) war->Started.Remove<&ChargeAbility::OnWarStarted>(this);
    subscribedWar = nullptr;
    target.reset();
    Ability::Dispose();
}

void ChargeAbility::OnWarStarted(WarManager*) {
    if (IsLifetimeInitialized() && gameObject().activeInHierarchy()) StartRoutine(ChoseTarget());
}

bool ChargeAbility::MakeJob(FilterEnemiesJob& job) const {
    return FillJob(Unit(), job);
}

// Takes its own copy of the list because it shrinks it: a slot whose unit has died is dropped and
// the draw repeated, which keeps the odds equal among the survivors. An empty list ends the loop
// with the ability still held off.
void ChargeAbility::Draw(std::vector<int> candidates) {
    while (!candidates.empty()) {
        int drawn = engine::Random::Gameplay().Range(0, static_cast<int>(candidates.size()));
        Character* chosen = LiveCharacter(candidates[drawn]);
        if (!chosen) {
            // Overwriting with the last entry removes in constant time; order is irrelevant to a
            // random draw. With {3, 7, 9} and slot 3 dead, {9, 7} remains.
            candidates[drawn] = candidates.back();
            candidates.pop_back();
            continue;
        }
        target = chosen;
        // Runs before the hold is lifted, so the fliers have their initialDistance before the
        // first Approach divides by it.
        OnTargetChosen();
        RemoveDeactivator(this);
        Charged.Invoke(this);
        return;
    }
}

float ChargeAbility::GroundDistance() const {
    Character* owner = Unit();
    Character* chased = target.get();
    if (!owner || !chased) return 0;
    // The qualifier is needed because the member of the same name hides the free function.
    return Tovarin::GroundDistance(owner->Position(), chased->Position());
}

// A lost target ends the charge without Contact, so nobody is stunned and Contacted is not raised.
// Without a melee ability the range is 0 and the unit must reach the target's exact ground
// position, unless Arrived says otherwise.
void ChargeAbility::PassiveAct() {
    if (!target || !Unit()) {
        AddDeactivator(this);
        return;
    }
    float range = meleeAttack ? meleeAttack->attackRange : 0;
    float distance = GroundDistance();
    if (distance > range && !Arrived()) {
        Approach(distance);
        return;
    }
    OnArrived();
    Contact();
}

void ChargeAbility::Contact() {
    Character* victim = target.get();
    // A target that died on the way is not stunned; the charge ends all the same.
    // A stun already running is left as it is, its cause too.
    if (victim && victim->IsLifetimeInitialized() && stunEffectTemplate &&
        !victim->GetAbility<StunEffectAbility>()) {
        if (auto* stun = victim->AddAbility<StunEffectAbility>(stunEffectTemplate)) stun->source = this;
    }
    // The hold goes back on before listeners hear of the contact. The target itself is kept until
    // the next Initialize or Dispose.
    AddDeactivator(this);
    Contacted.Invoke(this);
}

// Needs both unit and target, which PassiveAct has checked. Progress comes from the distance
// before this step: 10 at the start and 4 left gives 0.6. A start at distance 0 counts as
// complete, which avoids the division.
void ChargeAbility::Fly(const engine::AnimationCurve& yPosCurve, float initialDistance, float distance) {
    Character* owner = Unit();
    Character* chased = target.get();
    float progress = initialDistance > 0 ? (initialDistance - distance) / initialDistance : 1;
    float step = runSpeed * engine::Time::deltaTime();
    engine::Vector3 position = engine::Vector3::MoveTowards(owner->Position(), chased->Position(), step);
    // The step was measured in three dimensions and its height is now replaced, so a flier above
    // its target covers slightly less ground than runSpeed allows.
    position.y = yPosCurve.Evaluate(progress);
    owner->SetPosition(position);
}

// ---- Cavalry ----

engine::Routine CavalryAbility::ChoseTarget() {
    // The extra wait at the start makes cavalry choose one frame later than the fliers, from a
    // registry copy of that later frame.
    co_await engine::NextFrame{};
    FilterEnemiesJob job;
    if (!MakeJob(job)) {
        job.Dispose();
        co_return;
    }
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};
    Draw(selection.Take(&FilterEnemiesJob::enemies));
}

// Approach is empty for cavalry, so handing the target to the aggression code is what points the
// unit at it.
void CavalryAbility::OnTargetChosen() {
    auto* agressive = Unit()->GetAbility<IAgressiveAbility>();
    if (!agressive) return;
    agressive->SetAgroTarget(target.get());
    if (auto* search = LifetimeManagement::Lifetime::GetCached<AgressiveSystem>())
        search->SetAgressorTarget(agressive, target.get());
}

void CavalryAbility::OnActivated() {
    ChargeAbility::OnActivated();
    engine::NavMeshAgent* agent = navMeshAgent.get();
    if (!agent) return;
    // The old values must be read before the charge overwrites them, or OnDeactivated would
    // restore the charge's own settings.
    prevSpeed = agent->speed();
    prevAvoidancePriority = agent->avoidancePriority();
    prevObstacleAvoidanceType = agent->obstacleAvoidanceType();
    agent->set_speed(runSpeed);
    agent->set_avoidancePriority(0);
    agent->set_obstacleAvoidanceType(engine::ObstacleAvoidanceType::NoObstacleAvoidance);
}

void CavalryAbility::OnDeactivated() {
    ChargeAbility::OnDeactivated();
    engine::NavMeshAgent* agent = navMeshAgent.get();
    if (!agent) return;
    agent->set_speed(prevSpeed);
    agent->set_avoidancePriority(prevAvoidancePriority);
    agent->set_obstacleAvoidanceType(prevObstacleAvoidanceType);
}

// ---- Gryphon rider ----

engine::Routine GryphonRiderAbility::ChoseTarget() {
    FilterEnemiesJob job;
    if (!MakeJob(job)) {
        job.Dispose();
        co_return;
    }
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};
    Draw(selection.Take(&FilterEnemiesJob::enemies));
}

// Fly writes the position directly, which an enabled agent would compete with. The attack is held
// under this ability's name, so the release must come from the same ability.
void ChargeAbility::HoldGroundParts(bool held) {
    if (MeleeAttackAbility* attack = meleeAttack.get()) {
        if (held)
            attack->AddDeactivator(this);
        else
            attack->RemoveDeactivator(this);
    }
    if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->set_enabled(!held);
}

void GryphonRiderAbility::OnTargetChosen() {
    // Measured once; Fly uses it as the full length of the flight.
    initialDistance = GroundDistance();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(runSFX, 0);
}

void GryphonRiderAbility::OnActivated() {
    ChargeAbility::OnActivated();
    HoldGroundParts(true);
}

void GryphonRiderAbility::OnDeactivated() {
    ChargeAbility::OnDeactivated();
    HoldGroundParts(false);
}

void GryphonRiderAbility::Approach(float distance) {
    Fly(yPosCurve, initialDistance, distance);
    Character* owner = Unit();
    engine::Vector3 offset = target->Position() - owner->Position();
    offset.y = 0;
    // Directly above or below the target there is no direction to look in, so the rotation stays
    // as it was.
    if (offset.x == 0 && offset.z == 0) return;
    engine::Transform& body = owner->transform();
    // The blend is a share of the remaining turn: a 0.02 second frame closes 8 percent of it, a
    // 0.25 second frame all of it.
    body.set_rotation(engine::Quaternion::Slerp(body.rotation(), engine::Quaternion::LookRotation(offset),
                                                engine::Time::deltaTime() * kTurnRate));
}

void GryphonRiderAbility::Dispose() {
    // Left set, this would make Arrived true for the unit's next charge and bring contact from any
    // distance.
    isComplete = false;
    ChargeAbility::Dispose();
}

// ---- Harpy ----

int HarpyAbility::LaneOf(float x) {
    // Halves go to the even neighbour: 2.5 gives lane 2, 3.5 gives lane 4 and -19.5 gives lane
    // -20.
    return static_cast<int>(engine::Mathf::RoundHalfToEven(static_cast<double>(x)));
}

void HarpyAbility::FilterEnemiesJob::Execute() {
    // An ordered map, so the lanes come out in increasing key order.
    std::map<int, int> byLane;
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        if (!existing[i] || groups[i] != attackGroup) continue;
        engine::Vector3 at = positions[i];
        // A negative product means opposite sides of z = 0, so a unit standing exactly on the line
        // is never a candidate, and a harpy on the line finds none.
        if (!(at.z * position.z < 0) || !(at.x < kMaxLaneX)) continue;
        auto [lane, added] = byLane.try_emplace(LaneOf(at.x), i);
        // Slots are visited in ascending order and only a strictly greater depth replaces the
        // holder, so ties stay with the lower slot.
        if (!added && std::abs(at.z) > std::abs(positions[lane->second].z)) lane->second = i;
    }
    for (auto [lane, slot] : byLane) {
        lanes.Add(lane);
        enemies.Add(slot);
    }
}

void HarpyAbility::FilterEnemiesJob::Dispose() {
    DisposeIfCreated(positions);
    DisposeIfCreated(existing);
    DisposeIfCreated(groups);
    DisposeIfCreated(lanes);
    DisposeIfCreated(enemies);
}

engine::Routine HarpyAbility::ChoseTarget() {
    FilterEnemiesJob job;
    if (!FillJob(Unit(), job)) {
        job.Dispose();
        co_return;
    }
    // Must exist before the job is moved into the schedule, because Execute adds to it.
    job.lanes = engine::NativeList<int>(kAllocator);
    ScheduledJob selection(std::move(job));
    co_await engine::NextFrame{};
    // Drawing a lane is drawing its slot: one slot per lane.
    Draw(selection.Take(&FilterEnemiesJob::enemies));
}

void HarpyAbility::OnTargetChosen() {
    initialDistance = GroundDistance();
}

void HarpyAbility::OnActivated() {
    ChargeAbility::OnActivated();
    HoldGroundParts(true);
}

void HarpyAbility::OnDeactivated() {
    ChargeAbility::OnDeactivated();
    HoldGroundParts(false);
}

void HarpyAbility::Approach(float distance) {
    Fly(yPosCurve, initialDistance, distance);
    Character* owner = Unit();
    engine::Vector3 offset = target->Position() - owner->Position();
    offset.y = 0;
    if (offset.x == 0 && offset.z == 0) return;
    owner->transform().set_rotation(engine::Quaternion::LookRotation(offset));
}

}  // namespace Tovarin
