/*
 * Runs state graphs frame by frame. An enabled animator joins a per-Player roster, whose
 * AfterUpdate hook calls Evaluate; that makes at most one switch and then runs the update
 * callbacks. SetGraph resolves names to indices, and behaviours_ and triggers_ run parallel to the
 * graph's states and triggers. Behaviours may call back into the animator, so evaluating_ blocks
 * re-entry and stopPending_ puts off a Stop until the evaluation is over.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/component_roster.h"
#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine {

namespace {

// Evaluates the enabled animators once per frame from the Player's AfterUpdate hook; animators enabled by
// an evaluation wait for the next frame.
class AnimatorSystem {
  public:
    explicit AnimatorSystem(Player& player) {
        player.AddHook(FramePhase::AfterUpdate,
                       [this] { animators.ForEachActive([](Animator& a) { a.Evaluate(); }); });
    }
    ComponentRoster<Animator> animators;
};

// The getters return references, so these stand in when there is no current state or no graph.
const std::string kNoState;
const std::vector<std::string> kNoTriggers;

}  // namespace

Animator::~Animator() = default;

void Animator::OnEnable() {
    if (Player* p = Player::Current()) p->Service<AnimatorSystem>().animators.Add(this);
}

// When a behaviour's callback causes the disabling, Stop only notes the request and Evaluate
// carries it out at its end.
void Animator::OnDisable() {
    if (Player* p = Player::Current()) p->Service<AnimatorSystem>().animators.Remove(this);
    Stop();
}

void Animator::SetGraph(std::shared_ptr<const StateGraph> graph, const StateBehaviourRegistry& registry) {
    // RunCallbacks is walking behaviours_ during an evaluation; replacing it would destroy the
    // behaviour that is running.
    if (evaluating_)
        throw std::logic_error(Describe() + ": the state graph cannot be replaced during an evaluation");
    // Everything that can fail on bad content is built in locals first, so an exception leaves the
    // running graph, state and triggers as they were.
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    std::vector<Resolved> transitions;
    if (graph) {
        graph->Validate();
        const auto& states = graph->states();
        behaviours.resize(states.size());
        for (size_t i = 0; i < states.size(); ++i)
            for (size_t j = 0; j < states[i].behaviours.size(); ++j)
                behaviours[i].push_back(registry.Create(*graph, i, j));
        // An any-state transition gets -1 as its source; Evaluate checks fromAnyState before it
        // compares the source.
        for (const auto& t : graph->transitions())
            transitions.push_back(Resolved{t.fromAnyState, t.fromAnyState ? -1 : graph->FindState(t.from),
                                           graph->FindTrigger(t.trigger), graph->FindState(t.to),
                                           t.canTransitionToSelf});
    }
    // The old state must be exited while graph_ and behaviours_ still belong together, because the
    // exit callbacks use both.
    Stop();
    graph_ = std::move(graph);
    behaviours_ = std::move(behaviours);
    transitions_ = std::move(transitions);
    triggers_.assign(graph_ ? graph_->triggers().size() : 0, 0);
}

void Animator::SetTrigger(std::string_view name) {
    int index = graph_ ? graph_->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning(
            Describe() + ": no trigger \"" + std::string(name) + "\"" +
            (graph_ ? " in state graph \"" + graph_->name() + "\"" : std::string(" (no state graph)")));
        return;
    }
    // A flag and not a count: setting a trigger twice before an evaluation still pays for one
    // transition.
    triggers_[static_cast<size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int index = graph_ ? graph_->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warning(
            Describe() + ": no trigger \"" + std::string(name) + "\"" +
            (graph_ ? " in state graph \"" + graph_->name() + "\"" : std::string(" (no state graph)")));
        return;
    }
    triggers_[static_cast<size_t>(index)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    int index = graph_ ? graph_->FindTrigger(name) : -1;
    return index >= 0 && triggers_[static_cast<size_t>(index)] != 0;
}

bool Animator::HasTrigger(std::string_view name) const {
    return graph_ && graph_->FindTrigger(name) >= 0;
}

const std::vector<std::string>& Animator::triggerNames() const {
    return graph_ ? graph_->triggers() : kNoTriggers;
}

bool Animator::Play(std::string_view stateName) {
    int index = graph_ ? graph_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error(
            Describe() + ": no state \"" + std::string(stateName) + "\"" +
            (graph_ ? " in state graph \"" + graph_->name() + "\"" : std::string(" (no state graph)")));
        return false;
    }
    // One slot only: a second Play before the next evaluation replaces the first.
    pendingPlay_ = index;
    return true;
}

const std::string& Animator::GetCurrentStateName() const {
    return current_ >= 0 ? graph_->states()[static_cast<size_t>(current_)].name : kNoState;
}

bool Animator::IsInState(std::string_view stateName) const {
    return current_ >= 0 && GetCurrentStateName() == stateName;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return InfoFor(current_);
}

AnimatorStateInfo Animator::InfoFor(int state) const {
    if (state < 0 || !graph_) return {};
    const auto& s = graph_->states()[static_cast<size_t>(state)];
    return AnimatorStateInfo{s.name, s.tag, state};
}

void Animator::AddBehaviourImpl(std::string_view stateName,
                                std::unique_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour) throw std::invalid_argument(Describe() + ": AddBehaviour needs a behaviour");
    int index = graph_ ? graph_->FindState(stateName) : -1;
    if (index < 0)
        throw std::invalid_argument(Describe() + ": no state \"" + std::string(stateName) +
                                    "\" to add a behaviour to");
    // This may reallocate the list while RunCallbacks is in it. That loop works by index and the
    // behaviours sit behind pointers, so the running one does not move.
    behaviours_[static_cast<size_t>(index)].push_back(std::move(behaviour));
}

void Animator::Evaluate() {
    if (!graph_ || evaluating_) return;
    evaluating_ = true;
    if (pendingPlay_ >= 0) {
        int target = pendingPlay_;
        // Cleared before the switch, so that a Play made by an exit or enter callback survives for
        // the next evaluation.
        pendingPlay_ = -1;
        SwitchTo(target);
    } else if (current_ < 0) {
        SwitchTo(graph_->FindState(graph_->defaultState()));
    } else {
        const Resolved* chosen = nullptr;
        for (const auto& t : transitions_) {
            if (!t.fromAnyState || !triggers_[static_cast<size_t>(t.trigger)]) continue;
            // A skipped transition keeps its trigger set, and the search goes on with the later
            // ones.
            if (t.to == current_ && !t.canTransitionToSelf) continue;
            chosen = &t;
            break;
        }
        if (!chosen)
            for (const auto& t : transitions_)
                if (!t.fromAnyState && t.from == current_ && triggers_[static_cast<size_t>(t.trigger)]) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            // Reset before the callbacks run; if one of them sets the same trigger again, it
            // counts for the next evaluation.
            triggers_[static_cast<size_t>(chosen->trigger)] = 0;
            SwitchTo(chosen->to);
        }
    }
    if (!stopPending_ && current_ >= 0 && entered_) RunCallbacks(current_, Callback::Update);
    evaluating_ = false;
    // evaluating_ has to be false by now, or Stop would merely set stopPending_ again and the
    // state would never be exited.
    if (stopPending_) {
        stopPending_ = false;
        Stop();
    }
}

void Animator::SwitchTo(int state) {
    if (current_ >= 0 && entered_) {
        // Cleared before the exit callbacks, so a stop requested by one of them does not exit the
        // same state a second time.
        entered_ = false;
        RunCallbacks(current_, Callback::Exit);
        // The animator was disabled while leaving the old state, so the new one is not entered and
        // owes no exit.
        if (stopPending_) return;
    }
    current_ = state;
    // Set before the enter callbacks: if one of them disables the animator, the stop that follows
    // still exits this state.
    entered_ = true;
    RunCallbacks(current_, Callback::Enter);
}

void Animator::RunCallbacks(int state, Callback which) {
    AnimatorStateInfo info = InfoFor(state);
    auto& list = behaviours_[static_cast<size_t>(state)];
    // Behaviours added by a callback wait for the next evaluation.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        StateMachineBehaviour* b = list[i].get();
        try {
            switch (which) {
                case Callback::Enter:
                    b->OnStateEnter(*this, info);
                    break;
                case Callback::Update:
                    b->OnStateUpdate(*this, info);
                    break;
                case Callback::Exit:
                    b->OnStateExit(*this, info);
                    break;
            }
        } catch (...) {
            // The exception ends here, so the remaining behaviours get their callback and the
            // switch goes ahead.
            Log::CurrentException();
        }
    }
}

void Animator::Stop() {
    if (evaluating_) {
        stopPending_ = true;
        return;
    }
    if (current_ >= 0 && entered_) {
        entered_ = false;
        evaluating_ = true;  // no regraphing from exit callbacks
        RunCallbacks(current_, Callback::Exit);
        evaluating_ = false;
    }
    // The reset follows the exit callbacks, so a trigger or Play they set is wiped too and the
    // next start is a fresh one.
    current_ = -1;
    pendingPlay_ = -1;
    entered_ = false;
    stopPending_ = false;
    std::fill(triggers_.begin(), triggers_.end(), 0);
}

std::string Animator::Describe() const {
    return "Animator on \"" + gameObject().name() + "\"";
}

}  // namespace engine
