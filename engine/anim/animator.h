#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/state_behaviour_registry.h"
#include "engine/anim/state_graph.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/game_object.h"

namespace engine {

// Runs one instance of a StateGraph: the current state, the trigger flags and the state behaviours.
// It plays no clips; it is the state logic only.
//
// When: every active and enabled animator is evaluated once per frame in the Player's AfterUpdate hook,
// that is after Update and the routines and before LateUpdate, in the order the animators were enabled.
// A trigger set in Update is therefore seen in the same frame, and LateUpdate sees the new state.
//
// One evaluation:
//   1. A Play() request, if any, switches to its state. Otherwise the first evaluation after the graph
//      was set (or the animator re-enabled) enters the default state. Otherwise the first transition
//      whose trigger is set is taken: any-state transitions first, then the current state's, each in
//      authoring order. An any-state transition into the current state is skipped unless it has
//      canTransitionToSelf. At most one switch per evaluation.
//   2. The trigger of the transition taken is reset; other set triggers stay set for later evaluations.
//   3. On a switch: OnStateExit of the old state's behaviours, then OnStateEnter of the new state's.
//   4. OnStateUpdate of the current state's behaviours (also in the evaluation that entered it).
// Changes made by behaviours during an evaluation (triggers, Play) take effect at the next one.
//
// Disabling the animator (or deactivating its object) exits the current state (OnStateExit runs) and
// clears the triggers; when enabled again it starts over at the default state. Triggers set while it is
// off wait for it.
class Animator : public Behaviour {
  public:
    Animator() = default;
    ~Animator() override;

    // Validates the graph and makes this animator's behaviours from its specs through `registry`
    // (throws ContentError). Resets the state and the triggers; behaviours added by code before
    // are dropped. Not allowed from this animator's own behaviours.
    void SetGraph(std::shared_ptr<const StateGraph> graph,
                  const StateBehaviourRegistry& registry = StateBehaviourRegistry::Instance());
    const std::shared_ptr<const StateGraph>& graph() const { return graph_; }

    // An unknown name logs a warning and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // False for an unknown name.
    bool GetTrigger(std::string_view name) const;
    bool HasTrigger(std::string_view name) const;
    // The graph's trigger names, in authoring order (empty without a graph).
    const std::vector<std::string>& triggerNames() const;

    // Switches to the named state at the next evaluation, exiting and re-entering it when it is the
    // current one. An unknown name (or no graph) logs an error and returns false.
    bool Play(std::string_view stateName);

    // The state entered by the last evaluation; empty before the first one.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentStateInfo() const;

    // Attaches a behaviour to a state of the current graph; throws std::invalid_argument without a
    // graph or for an unknown state. It gets callbacks from the next evaluation on (no OnStateEnter
    // when added to the state the animator is already in).
    template <class T>
    T* AddBehaviour(std::string_view stateName, std::unique_ptr<T> behaviour) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "AddBehaviour needs a StateMachineBehaviour");
        T* raw = behaviour.get();
        AddBehaviourImpl(stateName, std::unique_ptr<StateMachineBehaviour>(std::move(behaviour)));
        return raw;
    }

    // Behaviours of every state (state order, then the order they were added), or of one state.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    std::vector<T*> GetBehaviours(std::string_view stateName) const {
        std::vector<T*> out;
        int index = graph_ ? graph_->FindState(stateName) : -1;
        if (index < 0) return out;
        for (const auto& b : behaviours_[static_cast<size_t>(index)])
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One evaluation, as the frame hook runs it. For the animation system; game code never calls it.
    void Evaluate();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Resolved {
        bool fromAnyState;
        int from;
        int trigger;
        int to;
        bool canTransitionToSelf;
    };
    enum class Callback { Enter, Update, Exit };

    void AddBehaviourImpl(std::string_view stateName, std::unique_ptr<StateMachineBehaviour> behaviour);
    void Stop();
    void SwitchTo(int state);
    // Runs one callback on every behaviour of the state (also those of a phase in which the animator
    // gets disabled, so that every entered behaviour is exited exactly once).
    void RunCallbacks(int state, Callback which);
    AnimatorStateInfo InfoFor(int state) const;
    std::string Describe() const;

    std::shared_ptr<const StateGraph> graph_;
    std::vector<Resolved> transitions_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<char> triggers_;
    int current_ = -1;
    int pendingPlay_ = -1;
    bool entered_ = false;  // OnStateEnter of current_ ran and OnStateExit not yet
    bool evaluating_ = false;
    bool stopPending_ = false;
};

}  // namespace engine
