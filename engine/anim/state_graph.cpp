/*
 * Builds state graphs from JSON or through chained Add calls and checks that their names fit
 * together. LoadFile hands the text to Parse, which uses Reader for the shape of each JSON value,
 * fills the graph and ends with Validate. The Add calls check very little, so a graph built in
 * code needs its own call to Validate. Errors from both stages are ContentErrors that name the
 * source and the field path.
 */
#include "engine/anim/state_graph.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_set>

namespace engine {

namespace {

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Calls nest to build a longer path: Index("states", 2) gives states[2], and adding ".behaviours"
// with index 0 gives states[2].behaviours[0].
std::string Index(const std::string& field, size_t i) {
    return field + "[" + std::to_string(i) + "]";
}

// Shape checks of the JSON form; the meaning (names that must exist) is checked by Validate.
class Reader {
  public:
    // Keeps a reference, so the graph must outlive the Reader. Its name is read when an error is
    // raised, not here.
    explicit Reader(const StateGraph& graph) : graph_(graph) {}

    // The source wins over the graph's name. A failure then reads like `hero.json: states[1].name:
    // missing`, and an empty field drops the middle part.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        std::string where = graph_.source().empty() ? graph_.name() : graph_.source();
        if (where.empty()) where = "(state graph)";
        throw ContentError(where + ": " + (field.empty() ? "" : field + ": ") + message);
    }

    // Rejecting unknown keys turns a misspelt optional field into an error instead of a silently
    // missing value.
    void OnlyFields(const nlohmann::json& object, const std::string& path,
                    std::initializer_list<std::string_view> allowed) const {
        for (const auto& item : object.items()) {
            bool known = false;
            for (auto a : allowed) known = known || item.key() == a;
            if (!known) Fail(Join(path, item.key()), "unknown field");
        }
    }

    // Returns the same reference it was given, so a check can wrap an element in place without
    // copying it.
    const nlohmann::json& Object(const nlohmann::json& value, const std::string& path) const {
        if (!value.is_object()) Fail(path, "must be an object");
        return value;
    }

    // Null means an absent optional array; a value of the wrong type fails even when the field is
    // optional. The result points into the parsed document and is valid only while that lives.
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, std::string_view key,
                                bool required) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(Join(path, key), "missing");
            return nullptr;
        }
        if (!it->is_array()) Fail(Join(path, key), "must be an array");
        return &*it;
    }

    // `required` asks only that the key is present. An empty text passes here, and an absent
    // optional one also comes back empty, so callers cannot tell the two apart.
    std::string Text(const nlohmann::json& object, const std::string& path, std::string_view key,
                     bool required) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(Join(path, key), "missing");
            return {};
        }
        if (!it->is_string()) Fail(Join(path, key), "must be a text");
        return it->get<std::string>();
    }

    // Absent means false. Numbers and null are not converted; they fail.
    bool Flag(const nlohmann::json& object, const std::string& path, std::string_view key) const {
        auto it = object.find(key);
        if (it == object.end()) return false;
        if (!it->is_boolean()) Fail(Join(path, key), "must be true or false");
        return it->get<bool>();
    }

    // An empty path stands for the root, whose fields get no leading dot.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

  private:
    const StateGraph& graph_;
};

}  // namespace

StateGraph::StateGraph(std::string name, std::string source)
    : name_(std::move(name)), source_(std::move(source)) {}

StateGraph StateGraph::LoadFile(const std::filesystem::path& file) {
    // Binary mode avoids newline translation, so byte positions in JSON errors match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The file name without its extension is the name used when the JSON gives none: hero.json
    // becomes "hero".
    return Parse(text.str(), file.string(), file.stem().string());
}

StateGraph StateGraph::Parse(std::string_view jsonText, const std::string& source,
                             const std::string& defaultName) {
    // Made before parsing so that even a syntax error can name its source.
    StateGraph graph(defaultName, source);
    Reader r(graph);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::exception& e) {
        r.Fail("", std::string("invalid JSON: ") + e.what());
    }
    // Without this check an empty array would pass OnlyFields, having no items, and be reported as
    // a missing `states` field.
    if (!root.is_object()) r.Fail("", "the graph must be a JSON object");
    r.OnlyFields(root, "",
                 {"name", "defaultState", "triggers", "states", "transitions", "anyStateTransitions"});

    // Asks for the key first, because Text would return an empty string for an absent name and
    // wipe the default. An explicit empty name does replace it.
    if (root.contains("name")) graph.name_ = r.Text(root, "", "name", true);
    // Left optional here: an absent default state stays empty, and Validate reports it as missing.
    graph.defaultState_ = r.Text(root, "", "defaultState", false);

    // Being required, this either throws or returns a non-null pointer, so the loop needs no
    // check.
    const nlohmann::json* states = r.Array(root, "", "states", true);
    for (size_t i = 0; i < states->size(); ++i) {
        std::string path = Index("states", i);
        const auto& s = r.Object((*states)[i], path);
        r.OnlyFields(s, path, {"name", "tag", "behaviours"});
        StateGraphState state;
        state.name = r.Text(s, path, "name", true);
        state.tag = r.Text(s, path, "tag", false);
        if (const nlohmann::json* behaviours = r.Array(s, path, "behaviours", false)) {
            for (size_t j = 0; j < behaviours->size(); ++j) {
                std::string bpath = Index(path + ".behaviours", j);
                // No OnlyFields call for behaviours: which fields are allowed depends on the type,
                // so that is left to its factory.
                const auto& b = r.Object((*behaviours)[j], bpath);
                StateBehaviourSpec behaviour;
                behaviour.type = r.Text(b, bpath, "type", true);
                // Works on a copy, so erasing "type" leaves the parsed document as it was and the
                // factory sees just the authored fields.
                behaviour.fields = b;
                behaviour.fields.erase("type");
                state.behaviours.push_back(std::move(behaviour));
            }
        }
        graph.states_.push_back(std::move(state));
    }

    if (const nlohmann::json* triggers = r.Array(root, "", "triggers", false)) {
        for (size_t i = 0; i < triggers->size(); ++i) {
            if (!(*triggers)[i].is_string()) r.Fail(Index("triggers", i), "must be a text");
            graph.triggers_.push_back((*triggers)[i].get<std::string>());
        }
    }

    // These are added before the ordinary transitions, wherever they stand in the JSON, so in a
    // parsed graph they come first in transitions_. Swapping the two blocks would change that
    // order.
    if (const nlohmann::json* any = r.Array(root, "", "anyStateTransitions", false)) {
        for (size_t i = 0; i < any->size(); ++i) {
            std::string path = Index("anyStateTransitions", i);
            const auto& t = r.Object((*any)[i], path);
            r.OnlyFields(t, path, {"trigger", "to", "canTransitionToSelf"});
            graph.AddAnyStateTransition(r.Text(t, path, "trigger", true), r.Text(t, path, "to", true),
                                        r.Flag(t, path, "canTransitionToSelf"));
        }
    }
    if (const nlohmann::json* list = r.Array(root, "", "transitions", false)) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string path = Index("transitions", i);
            const auto& t = r.Object((*list)[i], path);
            r.OnlyFields(t, path, {"from", "trigger", "to"});
            graph.AddTransition(r.Text(t, path, "from", true), r.Text(t, path, "trigger", true),
                                r.Text(t, path, "to", true));
        }
    }

    // Names are checked only once everything is read, so the order of the sections in the JSON
    // does not matter.
    graph.Validate();
    return graph;
}

// Accepts empty and duplicate names; Validate finds them later.
StateGraph& StateGraph::AddState(std::string name, std::string tag) {
    states_.push_back(StateGraphState{std::move(name), std::move(tag), {}});
    return *this;
}

StateGraph& StateGraph::AddStateBehaviour(std::string_view stateName, StateBehaviourSpec behaviour) {
    // The state must have been added already, unlike the names given to AddTransition, which may
    // be added later. If a name occurs twice, the first state gets the behaviour.
    int index = FindState(stateName);
    if (index < 0) Fail("states", "unknown state " + Quote(stateName));
    states_[static_cast<size_t>(index)].behaviours.push_back(std::move(behaviour));
    return *this;
}

StateGraph& StateGraph::AddTrigger(std::string name) {
    triggers_.push_back(std::move(name));
    return *this;
}

StateGraph& StateGraph::AddTransition(std::string from, std::string trigger, std::string to) {
    // transitions_ and transitionFields_ must grow together, since Validate pairs them by index.
    // The field text counts ordinary transitions separately: after two any-state ones, the first
    // ordinary one sits at index 2 but is reported as transitions[0], matching its place in the
    // JSON.
    transitions_.push_back(
        StateGraphTransition{false, std::move(from), std::move(trigger), std::move(to), false});
    transitionFields_.push_back(Index("transitions", static_cast<size_t>(stateTransitionCount_++)));
    return *this;
}

StateGraph& StateGraph::AddAnyStateTransition(std::string trigger, std::string to, bool canTransitionToSelf) {
    // The source state stays empty, and the true flag makes Validate skip looking it up.
    transitions_.push_back(
        StateGraphTransition{true, {}, std::move(trigger), std::move(to), canTransitionToSelf});
    transitionFields_.push_back(Index("anyStateTransitions", static_cast<size_t>(anyTransitionCount_++)));
    return *this;
}

StateGraph& StateGraph::SetDefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

void StateGraph::Fail(const std::string& field, const std::string& message) const {
    // Goes through a temporary Reader so that parsing and validation errors share one format.
    Reader(*this).Fail(field, message);
}

// Throws at the first problem found, so one call reports one error. States and triggers are
// checked before the transitions that refer to them.
void StateGraph::Validate() const {
    if (states_.empty()) Fail("states", "at least one state is needed");
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < states_.size(); ++i) {
        const auto& s = states_[i];
        if (s.name.empty()) Fail(Index("states", i) + ".name", "empty");
        // insert returns false in `second` when the name is already there, so the later of two
        // equal names is the one reported.
        if (!seen.insert(s.name).second)
            Fail(Index("states", i) + ".name", "duplicate state name " + Quote(s.name));
        for (size_t j = 0; j < s.behaviours.size(); ++j)
            if (s.behaviours[j].type.empty())
                Fail(Index(Index("states", i) + ".behaviours", j) + ".type", "missing");
    }
    // Emptied before reuse, so a trigger may share its name with a state.
    seen.clear();
    for (size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i].empty()) Fail(Index("triggers", i), "empty");
        if (!seen.insert(triggers_[i]).second)
            Fail(Index("triggers", i), "duplicate trigger " + Quote(triggers_[i]));
    }
    if (defaultState_.empty()) Fail("defaultState", "missing");
    if (FindState(defaultState_) < 0) Fail("defaultState", "unknown state " + Quote(defaultState_));
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const auto& t = transitions_[i];
        // The stored text points to the entry within its own JSON list, which the loop index
        // cannot do once both kinds are mixed.
        const std::string& field = transitionFields_[i];
        if (!t.fromAnyState && FindState(t.from) < 0) Fail(field + ".from", "unknown state " + Quote(t.from));
        if (FindTrigger(t.trigger) < 0) Fail(field + ".trigger", "unknown trigger " + Quote(t.trigger));
        if (FindState(t.to) < 0) Fail(field + ".to", "unknown state " + Quote(t.to));
    }
}

// Returns the index of the first match, or -1. The search is linear and case-sensitive, and
// callers must test for -1 before casting to size_t.
int StateGraph::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int StateGraph::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
