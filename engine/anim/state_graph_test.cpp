/*
 * Pins down how StateGraph turns authored JSON, a file or chained Add calls into a graph, and how
 * it reports faults. Good input is checked through the accessors; bad input must throw a
 * ContentError whose text is compared, nearly always in full, as source, field path and problem.
 * Most fault cases go through one parameterized test fed by a table, so a new fault needs only a
 * new row. Changing the wording of a message or the way a field path is built breaks these tests.
 */
#include "engine/anim/state_graph.h"

#include <gtest/gtest.h>

#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

// The any-state transition is expected at index 0 and the per-state one at index 1, so both kinds
// share one list whose order is part of the contract.
TEST(StateGraphTest, ParsesStatesTriggersAndTransitionsInOrder) {
    StateGraph g = StateGraph::Parse(R"({
        "defaultState": "Home",
        "triggers": ["Next", "Back"],
        "states": [{"name": "Home", "tag": "Page", "behaviours": [{"type": "Node", "panelName": "Home"}]},
                   {"name": "Shop"}],
        "anyStateTransitions": [{"trigger": "Back", "to": "Home", "canTransitionToSelf": true}],
        "transitions": [{"from": "Home", "trigger": "Next", "to": "Shop"}]
    })",
                                     "main.json", "main");
    // The JSON has no "name", so the third argument of Parse supplies it; the second only labels
    // errors.
    EXPECT_EQ(g.name(), "main");
    EXPECT_EQ(g.defaultState(), "Home");
    ASSERT_EQ(g.states().size(), 2u);
    EXPECT_EQ(g.states()[0].tag, "Page");
    ASSERT_EQ(g.states()[0].behaviours.size(), 1u);
    EXPECT_EQ(g.states()[0].behaviours[0].type, "Node");
    // The fields hold what is left of the behaviour object once "type" is taken out, so "type"
    // must not show up here.
    EXPECT_EQ(g.states()[0].behaviours[0].fields, (nlohmann::json{{"panelName", "Home"}}));
    ASSERT_EQ(g.transitions().size(), 2u);
    EXPECT_TRUE(g.transitions()[0].fromAnyState);
    EXPECT_TRUE(g.transitions()[0].canTransitionToSelf);
    EXPECT_EQ(g.transitions()[1].from, "Home");
    // Triggers keep their authored order: "Next" is 0 and "Back" is 1.
    EXPECT_EQ(g.FindTrigger("Back"), 1);
}

// One row of the fault table: the input and the complete message it must produce, source prefix
// included.
struct BadGraph {
    const char* json;
    const char* error;
};

class StateGraphErrorTest : public ::testing::TestWithParam<BadGraph> {};

// FAIL() covers the case where Parse accepts the bad graph; without it the test would pass with
// nothing checked. It records a failure and returns, so the catch below doesn't swallow it.
TEST_P(StateGraphErrorTest, NamesFileAndField) {
    try {
        StateGraph::Parse(GetParam().json, "screens/main.json");
        FAIL() << "expected an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// Indexes in the paths count from 0 within the authored list, so a fault in the second transition
// reads transitions[1]. The rows with absent or empty states also name a default state that can't
// exist, which fixes the order: states are reported before the default state. The last row has no
// field to name, so its message follows the source directly.
INSTANTIATE_TEST_SUITE_P(
    Faults, StateGraphErrorTest,
    ::testing::Values(
        BadGraph{R"({"states": [{"name": "A"}]})", "screens/main.json: defaultState: missing"},
        BadGraph{R"({"defaultState": "B", "states": [{"name": "A"}]})",
                 "screens/main.json: defaultState: unknown state \"B\""},
        BadGraph{R"({"defaultState": "A"})", "screens/main.json: states: missing"},
        BadGraph{R"({"defaultState": "A", "states": []})",
                 "screens/main.json: states: at least one state is needed"},
        BadGraph{R"({"defaultState": "A", "states": [{"name": "A"}, {"name": "A"}]})",
                 "screens/main.json: states[1].name: duplicate state name \"A\""},
        BadGraph{R"({"defaultState": "A", "states": [{"name": "A", "nmae": "B"}]})",
                 "screens/main.json: states[0].nmae: unknown field"},
        BadGraph{R"({"defaultState": "A", "triggers": ["Go"], "states": [{"name": "A"}],
                     "transitions": [{"from": "A", "trigger": "Go", "to": "C"}]})",
                 "screens/main.json: transitions[0].to: unknown state \"C\""},
        BadGraph{R"({"defaultState": "A", "triggers": ["Go"], "states": [{"name": "A"}],
                     "transitions": [{"from": "A", "trigger": "Go", "to": "A"},
                                     {"from": "X", "trigger": "Go", "to": "A"}]})",
                 "screens/main.json: transitions[1].from: unknown state \"X\""},
        BadGraph{R"({"defaultState": "A", "states": [{"name": "A"}],
                     "anyStateTransitions": [{"trigger": "Go", "to": "A"}]})",
                 "screens/main.json: anyStateTransitions[0].trigger: unknown trigger \"Go\""},
        BadGraph{R"({"defaultState": "A", "triggers": ["Go", "Go"], "states": [{"name": "A"}]})",
                 "screens/main.json: triggers[1]: duplicate trigger \"Go\""},
        BadGraph{R"({"defaultState": "A", "triggers": ["Go"], "states": [{"name": "A"}],
                     "transitions": [{"from": 3, "trigger": "Go", "to": "A"}]})",
                 "screens/main.json: transitions[0].from: must be a text"},
        BadGraph{R"({"defaultState": "A", "states": [{"name": "A", "behaviours": [{"panelName": "A"}]}]})",
                 "screens/main.json: states[0].behaviours[0].type: missing"},
        BadGraph{R"([1, 2])", "screens/main.json: the graph must be a JSON object"}));

// Only the start of the message is compared, because what follows is detail about the syntax error
// rather than a fixed text.
TEST(StateGraphTest, TornJsonIsReportedWithTheFile) {
    try {
        StateGraph::Parse(R"({"defaultState": )", "screens/main.json");
        FAIL() << "expected an error";
    } catch (const ContentError& e) {
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with"; otherwise it gives npos.
        EXPECT_EQ(std::string(e.what()).rfind("screens/main.json: invalid JSON: ", 0), 0u) << e.what();
    }
}

// Without a "name" in the JSON, the file name minus its extension is used: hero_view.json gives
// "hero_view".
TEST(StateGraphTest, LoadFileNamesTheFileAndDefaultsTheNameToItsStem) {
    TempFolder dir("tovarin-state-graph");
    auto good = dir.Write("hero_view.json", R"({"defaultState": "A", "states": [{"name": "A"}]})");
    auto bad = dir.Write("broken.json", R"({"defaultState": "Z", "states": [{"name": "A"}]})");

    EXPECT_EQ(StateGraph::LoadFile(good).name(), "hero_view");
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type. Dropping the rethrow would make the outer check fail.
    EXPECT_THROW(
        {
            try {
                StateGraph::LoadFile(bad);
            } catch (const ContentError& e) {
                EXPECT_EQ(std::string(e.what()), bad.string() + ": defaultState: unknown state \"Z\"");
                throw;
            }
        },
        ContentError);
    // A file that can't be found is reported with the same exception type as bad content, so
    // callers need one handler.
    EXPECT_THROW(StateGraph::LoadFile(dir.path() / "missing.json"), ContentError);
}

// The unknown target is accepted while building and surfaces only in Validate(); an earlier throw
// would land outside the try. The faulty transition is the second one added, yet its path says
// anyStateTransitions[0], since each kind is counted on its own. With no source given, the graph's
// name takes its place in the message.
TEST(StateGraphTest, CodeBuiltGraphIsValidatedWithTheSameFields) {
    StateGraph g("Tabs");
    g.AddState("A").AddTrigger("Go").AddTransition("A", "Go", "A").AddAnyStateTransition("Go", "Nowhere");
    g.SetDefaultState("A");
    try {
        g.Validate();
        FAIL() << "expected an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "Tabs: anyStateTransitions[0].to: unknown state \"Nowhere\"");
    }
}

}  // namespace
}  // namespace engine
