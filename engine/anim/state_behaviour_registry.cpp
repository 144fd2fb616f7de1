/*
 * Keeps a map from type names to factories and builds the behaviours that graph states ask for.
 * Create reads the type and fields from the graph, calls the matching factory and reports its
 * failures as ContentError with the place in the graph.
 */
#include "engine/anim/state_behaviour_registry.h"

namespace engine {

StateBehaviourRegistry& StateBehaviourRegistry::Instance() {
    // Built on the first call, so registration does not depend on the order of static
    // initialisation.
    static StateBehaviourRegistry registry;
    return registry;
}

void StateBehaviourRegistry::Register(std::string type, Factory factory) {
    factories_[std::move(type)] = std::move(factory);
}

void StateBehaviourRegistry::Unregister(std::string_view type) {
    // The map's std::less<> lets find take a string_view without building a std::string.
    auto it = factories_.find(type);
    if (it != factories_.end()) factories_.erase(it);
}

bool StateBehaviourRegistry::Contains(std::string_view type) const {
    return factories_.find(type) != factories_.end();
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourRegistry::Create(const StateGraph& graph,
                                                                      size_t stateIndex,
                                                                      size_t behaviourIndex) const {
    // An index out of range throws std::out_of_range, not ContentError.
    const StateBehaviourSpec& behaviour = graph.states().at(stateIndex).behaviours.at(behaviourIndex);
    std::string where = graph.source().empty() ? graph.name() : graph.source();
    if (where.empty()) where = "(state graph)";
    std::string path =
        "states[" + std::to_string(stateIndex) + "].behaviours[" + std::to_string(behaviourIndex) + "]";
    auto it = factories_.find(behaviour.type);
    if (it == factories_.end())
        throw ContentError(where + ": " + path + ".type: unknown behaviour type \"" + behaviour.type + "\"");
    std::unique_ptr<StateMachineBehaviour> made;
    try {
        made = it->second(behaviour.fields);
    } catch (const ContentError&) {
        // Passed on unchanged, so a factory's own ContentError gets no second prefix.
        throw;
    } catch (const std::exception& e) {
        // An empty std::function also lands here, as std::bad_function_call.
        throw ContentError(where + ": " + path + ": " + e.what());
    }
    if (!made)
        throw ContentError(where + ": " + path + ": the factory of \"" + behaviour.type + "\" made nothing");
    return made;
}

}  // namespace engine
