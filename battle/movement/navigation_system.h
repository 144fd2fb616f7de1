#pragma once

#include <vector>

#include "battle/combat/i_navigation_targeter.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"
#include "frameworks/util/engine_interfaced_list.h"

namespace Tovarin {

// Refreshes the destination of every unit whose navigating ability has a target. Destination requests
// are the expensive navigation calls, so each frame spends at most a fixed budget on them (measured with
// the stopwatch) and the next frame carries on where this one stopped; a frame also stops at the end of
// the list, so no unit is sent twice in one frame. The budget is tested before each unit, so a frame may
// overrun it by one request.
//
// A unit is sent to its target only while its ability has a target and is active, and its agent is
// enabled and on the mesh; otherwise it keeps whatever destination it had. Nothing remembers what was
// sent, so a target that disappears and comes back (a stun, a sheep spell) is driven again at the next
// visit.
//
// Per-frame updates run only while there are targeters and the system is enabled. The position in the
// cycle survives changes of the list: swap-back removal can make one unit be skipped or visited twice in
// a pass.
class NavigationSystem : public LifetimeManagement::LifetimeBehaviour,
                         public TimeManagement::IUpdatable,
                         public LifetimeManagement::ILifetimePerceiver<INavigationTargeter> {
  public:
    // One stopwatch tick is 100 ns.
    static constexpr float kTicksPerMillisecond = 10000.0f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    void OnInitialized(INavigationTargeter* targeter) override;
    void OnDisposed(INavigationTargeter* targeter) override;
    void OnUpdate() override;

    // Editor value: time allowed per frame for destination requests, in milliseconds; read when the
    // system is constructed.
    float timeBudgetMs = 0.5f;

    // ---- inspection ----
    // The budget in stopwatch ticks, from Construct on.
    float TimeBudgetTicks() const { return timeBudgetTicks; }
    // The next index to visit.
    int Iterator() const { return iterator; }
    int TargetersCount() const { return targeters.Count(); }
    // The targeter at an index and the agent of its unit (null when the unit has none or it is gone).
    INavigationTargeter* TargeterAt(int index) const { return targeters[index]; }
    engine::NavMeshAgent* AgentAt(int index) const { return agents.at(static_cast<size_t>(index)).get(); }

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float timeBudgetTicks = 0;
    EngineInterfacedList<INavigationTargeter> targeters;
    // The agent of the targeter's unit at the same index.
    std::vector<engine::Ref<engine::NavMeshAgent>> agents;
    int iterator = 0;
};

}  // namespace Tovarin
