#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/state_graph.h"
#include "engine/anim/state_machine_behaviour.h"

namespace engine {

// Makes state behaviours from the type names authored in state graphs. Each library that defines
// behaviours registers them from its own registration function (no self-registering statics).
class StateBehaviourRegistry {
  public:
    // Receives the behaviour's authored fields (its JSON object without "type"). A factory that rejects
    // them throws a std::exception whose text names the field; the registry adds file and path.
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const nlohmann::json& fields)>;

    // The registry used by Animator::SetGraph unless another is given.
    static StateBehaviourRegistry& Instance();

    // Replaces an earlier factory of the same name.
    void Register(std::string type, Factory factory);
    // For types whose authored objects carry no fields.
    template <class T>
    void Register(std::string type) {
        Register(std::move(type), [](const nlohmann::json&) { return std::make_unique<T>(); });
    }
    void Unregister(std::string_view type);
    bool Contains(std::string_view type) const;

    // Throws ContentError naming the graph's source and "states[i].behaviours[j]" for an unknown
    // type or fields the factory rejects.
    std::unique_ptr<StateMachineBehaviour> Create(const StateGraph& graph, size_t stateIndex,
                                                  size_t behaviourIndex) const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
