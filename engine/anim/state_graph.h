#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/content_reader.h"

namespace engine {

// A behaviour authored on a state: its type name and the rest of its JSON object as fields. Instances are
// made per animator through a StateBehaviourRegistry.
struct StateBehaviourSpec {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

struct StateGraphState {
    std::string name;
    std::string tag;  // optional; empty when none
    std::vector<StateBehaviourSpec> behaviours;
};

struct StateGraphTransition {
    bool fromAnyState = false;
    std::string from;  // empty for any-state transitions
    std::string trigger;
    std::string to;
    // Any-state transitions only: may it fire while the graph is already in `to`?
    bool canTransitionToSelf = false;
};

// The authored asset behind an Animator: named states (one is the default), trigger parameters and
// transitions that fire on a trigger, either from one state or from any state. Shared read-only between
// the animators that run it. The JSON form is described in engine/anim/README.md.
class StateGraph {
  public:
    StateGraph() = default;
    // `source` names the graph in error messages (the file for loaded graphs).
    explicit StateGraph(std::string name, std::string source = {});

    // Reads and validates a graph file; throws ContentError naming the file and the field.
    static StateGraph LoadFile(const std::filesystem::path& file);
    // Parses and validates JSON text; `source` names it in errors. `defaultName` is used when the JSON
    // gives no "name".
    static StateGraph Parse(std::string_view jsonText, const std::string& source,
                            const std::string& defaultName = {});

    // Building in code (tools, tests). Call Validate() when done; Animator::SetGraph validates too.
    StateGraph& AddState(std::string name, std::string tag = {});
    StateGraph& AddStateBehaviour(std::string_view stateName, StateBehaviourSpec behaviour);
    StateGraph& AddTrigger(std::string name);
    StateGraph& AddTransition(std::string from, std::string trigger, std::string to);
    StateGraph& AddAnyStateTransition(std::string trigger, std::string to, bool canTransitionToSelf = false);
    StateGraph& SetDefaultState(std::string name);

    // Throws ContentError on the first fault: no states, empty or duplicate names, a missing or
    // unknown default state, a transition naming an unknown state or trigger.
    void Validate() const;

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    const std::vector<StateGraphState>& states() const { return states_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    // Authoring order, any-state transitions and per-state ones mixed as they were added.
    const std::vector<StateGraphTransition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;  // -1 when none
    int FindTrigger(std::string_view name) const;

  private:
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const;

    std::string name_;
    std::string source_;
    std::vector<StateGraphState> states_;
    std::vector<std::string> triggers_;
    std::vector<StateGraphTransition> transitions_;
    // Field paths of transitions as authored ("transitions[1]", "anyStateTransitions[0]").
    std::vector<std::string> transitionFields_;
    int anyTransitionCount_ = 0;
    int stateTransitionCount_ = 0;
    std::string defaultState_;
};

}  // namespace engine
