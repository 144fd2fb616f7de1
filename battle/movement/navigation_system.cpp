#include "battle/movement/navigation_system.h"

#include "engine/core/prefetch.h"
#include "engine/time/stopwatch.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

void NavigationSystem::Construct() {
    LifetimeBehaviour::Construct();
    timeBudgetTicks = timeBudgetMs * kTicksPerMillisecond;
}

void NavigationSystem::OnEnable() {
    if (targeters.Count() > 0) TimeManagement::EnableUpdates(this);
}

void NavigationSystem::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void NavigationSystem::OnInitialized(INavigationTargeter* targeter) {
    if (!targeter) return;
    // A refused duplicate must not add an agent, or the two lists would drift apart.
    if (!targeters.Add(targeter)) return;
    Character* unit = targeter->Unit();
    agents.emplace_back(unit ? unit->gameObject().GetComponent<engine::NavMeshAgent>() : nullptr);
    if (targeters.Count() == 1 && isActiveAndEnabled()) TimeManagement::EnableUpdates(this);
}

void NavigationSystem::OnDisposed(INavigationTargeter* targeter) {
    int index = targeters.RemoveSwapBack(targeter);
    if (index < 0) return;
    agents[static_cast<size_t>(index)] = agents.back();
    agents.pop_back();
    if (targeters.Count() == 0) TimeManagement::DisableUpdates(this);
}

void NavigationSystem::OnUpdate() {
    engine::Stopwatch stopwatch = engine::Stopwatch::StartNew();
    while (true) {
        if (static_cast<float>(stopwatch.ElapsedTicks()) >= timeBudgetTicks) return;
        if (iterator >= targeters.Count()) {
            iterator = 0;
            return;
        }
        // Moved on first: a targeter that throws is skipped next frame instead of blocking the cycle.
        int index = iterator++;
        // The targeters and agents lie scattered in memory: ask for the ones a few steps ahead early.
        engine::PrefetchObject(targeters.AddressAt(index + engine::kPrefetchAhead), 2);
        if (static_cast<size_t>(index + engine::kPrefetchAhead) < agents.size())
            engine::PrefetchObject(agents[static_cast<size_t>(index + engine::kPrefetchAhead)].address());
        INavigationTargeter* targeter = targeters[index];
        engine::NavMeshAgent* agent = agents[static_cast<size_t>(index)].get();
        if (!targeter || !agent) continue;
        if (targeter->HasNavigationTarget() && targeter->IsActive() && agent->enabled() &&
            agent->isOnNavMesh())
            agent->SetDestination(targeter->GetNavigationTarget());
    }
}

}  // namespace Tovarin
