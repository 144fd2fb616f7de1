/*
 * Sends the assassins across the battlefield shortly after a war starts. Initialize subscribes to
 * the war's start and also covers a war already running; both ways lead to Teleport, which starts
 * one routine. The routine waits, gathers the assassins, has a parallel job choose a landing point
 * for each from copied positions, and a frame later warps them with effects, sound and an event.
 * The teleporting flag is set for the length of the routine, so a second one does not start
 * meanwhile.
 */
#include "battle/charges/assassin_ability.h"

#include <cmath>
#include <vector>

#include "battle/combat/i_agressive_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character_system.h"
#include "engine/core/log.h"
#include "engine/jobs/jobs.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

namespace {

// The arrays made with this outlive a frame, and the routine hands them back through job.Dispose.
constexpr auto kAllocator = engine::Allocator::TempJob;

template <class T>
void DisposeIfCreated(T& container) {
    if (container.IsCreated()) container.Dispose();
}

// sign(0) counts as 1, so an assassin on the line itself still jumps to the far side.
float SignOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

void MakeMuzzle(const engine::Template& muzzle, engine::Vector3 at) {
    using LifetimeManagement::LifetimePool;
    if (!muzzle) return;
    engine::GameObject* flash = LifetimePool::GetInstance(muzzle, nullptr, at, engine::Quaternion::identity);
    WarManager* war = WarManager::Instance();
    if (!flash) return;
    // A war runs the delayed return as its own routine; without one, the pool is given the delay
    // instead.
    if (war) {
        war->StartRoutine(AssassinAbilitySystem::RestoreDelay(flash, AssassinAbilitySystem::kMuzzleLifetime));
    } else {
        LifetimePool::RestoreInstance(flash, AssassinAbilitySystem::kMuzzleLifetime);
    }
}

}  // namespace

// Picks the character across z = 0 with the highest score, depth distance minus three times
// sideways distance, and lands one unit behind it. From (0, 0, -10), a character at (1, 0, 8)
// scores 18 - 3 = 15 and beats one at (4, 0, 12) with 22 - 12 = 10, so the landing is (1, 0, 9).
engine::Vector3 AssassinAbilitySystem::TargetFor(engine::Vector3 from,
                                                 const engine::NativeArray<engine::Vector3>& positions,
                                                 const engine::NativeArray<bool>& existing) {
    float bestScore = 0;
    int best = -1;
    int count = existing.Length();
    for (int i = 0; i < count; ++i) {
        if (!existing[i]) continue;
        engine::Vector3 at = positions[i];
        // The product is negative only for opposite signs, which rules out the assassin itself,
        // its own side and anyone exactly on the line.
        if (!(at.z * from.z < 0)) continue;
        float score = std::abs(from.z - at.z) - 3 * std::abs(from.x - at.x);
        // Starting from 0 rules out characters a third as far sideways as in depth, or more; on a
        // tie the lower index stays.
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    float beyond = SignOf(-from.z);
    // With no candidate the landing is just over the middle line: from z -10 it is (0, 0, 1).
    if (best < 0) return engine::Vector3(0, 0, beyond);
    engine::Vector3 winner = positions[best];
    return engine::Vector3(winner.x, winner.y, winner.z + beyond);
}

void AssassinAbilitySystem::TeleportJob::Execute(int index) {
    int slot = assassins[index];
    if (slot < 0 || slot >= characterPositions.Length()) {
        targetPositions[index] = engine::Vector3(0, 0, 1);
        return;
    }
    // Each index writes its own element and the other arrays are only read, so batches can run
    // side by side.
    targetPositions[index] = TargetFor(characterPositions[slot], characterPositions, existingCharacters);
}

void AssassinAbilitySystem::TeleportJob::Dispose() {
    DisposeIfCreated(assassins);
    DisposeIfCreated(characterPositions);
    DisposeIfCreated(existingCharacters);
    DisposeIfCreated(targetPositions);
}

void AssassinAbilitySystem::Initialize() {
    LifetimeBehaviour::Initialize();
    teleporting = false;
    // Subscribed in either case, so that every later war teleports too.
    WarManager* war = WarManager::Instance();
    if (!war) return;
    war->Started.Add<&AssassinAbilitySystem::OnStarted>(this);
    // Remembered so that Dispose unsubscribes from this same war, even if Instance() returns
    // another by then.
    subscribedWar = war;
    if (war->IsWarRunning()) Teleport();
}

void AssassinAbilitySystem::Dispose() {
    if (WarManager* war = subscribedWar.get()) war->Started.Remove<&AssassinAbilitySystem::OnStarted>(this);
    subscribedWar = nullptr;
    teleporting = false;
    LifetimeBehaviour::Dispose();
}

void AssassinAbilitySystem::OnStarted(WarManager*) {
    Teleport();
}

void AssassinAbilitySystem::Teleport() {
    // For an inactive object the flag stays clear, so a later start can still teleport.
    if (teleporting || !gameObject().activeInHierarchy()) return;
    teleporting = true;
    StartRoutine(TeleportRoutine());
}

engine::Routine AssassinAbilitySystem::RestoreDelay(engine::Ref<engine::GameObject> object, float delay) {
    co_await engine::WaitForSeconds{delay};
    // During the wait the object may have been destroyed or switched off, and then there is
    // nothing to give back.
    if (object && object->activeSelf()) LifetimeManagement::LifetimePool::RestoreInstance(object.get());
}

engine::Routine AssassinAbilitySystem::TeleportRoutine() {
    co_await engine::WaitForSeconds{kDelay};
    auto* list = LifetimeManagement::Lifetime::GetList<AssassinAbility>();
    CharacterSystem* system = CharacterSystem::Instance();
    // References rather than plain pointers, because an assassin can disappear during the frame's
    // wait below.
    std::vector<engine::Ref<AssassinAbility>> assassins;
    if (list)
        for (AssassinAbility* assassin : list->ToList())
            if (assassin->Unit()) assassins.emplace_back(assassin);
    if (assassins.empty() || !system) {
        teleporting = false;
        co_return;
    }

    int count = static_cast<int>(assassins.size());
    TeleportJob job;
    job.assassins = engine::NativeArray<int>(count, kAllocator);
    for (int i = 0; i < count; ++i) job.assassins[i] = assassins[static_cast<size_t>(i)]->Unit()->ID.value;
    // The job reads copies, so the system's own lists can change while it runs.
    job.characterPositions = system->previousPositions.ToArray(kAllocator);
    job.existingCharacters = system->existingCharacters.ToArray(kAllocator);
    job.targetPositions = engine::NativeArray<engine::Vector3>(count, kAllocator);
    engine::JobHandle handle = engine::Jobs::ScheduleParallel(count, kBatchSize, job);
    co_await engine::NextFrame{};
    // Must come before targetPositions is read and before the arrays are disposed.
    handle.Complete();

    for (int i = 0; i < count; ++i) {
        AssassinAbility* assassin = assassins[static_cast<size_t>(i)].get();
        Character* unit = assassin ? assassin->Unit() : nullptr;
        // Units lost during the wait are skipped, not removed, so index i still matches its
        // landing point.
        if (!unit || !unit->IsLifetimeInitialized()) continue;
        engine::Vector3 landing = job.targetPositions[i];
        // Made before the warp, while the unit's position is still the place it leaves.
        MakeMuzzle(assassin->muzzleTemplate, unit->transform().position());
        MakeMuzzle(assassin->muzzleTemplate, landing);
        if (auto* agent = unit->GetComponent<engine::NavMeshAgent>()) agent->Warp(landing);
        if (auto* agressive = unit->GetAbility<IAgressiveAbility>()) agressive->SetAgroTarget(nullptr);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(assassin->spellClip, 0);
        Teleported.Invoke(unit);
    }
    job.Dispose();
    teleporting = false;
}

}  // namespace Tovarin
