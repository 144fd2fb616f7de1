/*
 * Checks the animator through whole Player frames instead of calling Evaluate directly. Behaviours
 * push lines such as "Home.Enter" to the global g_trace, and comparing the full trace pins both
 * the order and the number of callbacks. The fixture sets up a three-state graph without
 * behaviours, so a test that looks at callbacks attaches its own. One Step gives an enabled
 * animator one evaluation.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/player.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;
// Shared by all tests and behaviours here; the fixture's SetUp empties it, and tests clear it
// again to look at a single step.
Trace g_trace;

class Recorder : public StateMachineBehaviour {
  public:
    // The prefix tells two recorders on one state apart: "b:" on Home writes "b:Home.Enter".
    explicit Recorder(std::string prefix = {}) : prefix_(std::move(prefix)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        g_trace.push_back(prefix_ + s.name + ".Enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        g_trace.push_back(prefix_ + s.name + ".Update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override {
        g_trace.push_back(prefix_ + s.name + ".Exit");
    }

  private:
    std::string prefix_;
};

// Is not a Recorder, so the lookups by type have something to leave out.
class Other : public StateMachineBehaviour {};

// Home -Next-> Shop -Back-> Home; Card reachable from any state.
std::shared_ptr<StateGraph> ScreenGraph(bool cardToSelf = false) {
    auto g = std::make_shared<StateGraph>("Screens");
    g->AddState("Home", "Page").AddState("Shop", "Page").AddState("Card", "Overlay");
    // No transition uses Unused. Card names both a trigger and a state, which are looked up
    // separately.
    g->AddTrigger("Next").AddTrigger("Back").AddTrigger("Card").AddTrigger("Unused");
    g->AddTransition("Home", "Next", "Shop").AddTransition("Shop", "Back", "Home");
    g->AddAnyStateTransition("Card", "Card", cardToSelf);
    g->SetDefaultState("Home");
    return g;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_trace.clear();
        go = GameObject::Create("Canvas");
        animator = go->AddComponent<Animator>();
        animator->SetGraph(ScreenGraph());
    }
    void AddRecorders() {
        for (const char* s : {"Home", "Shop", "Card"})
            animator->AddBehaviour(s, std::make_unique<Recorder>());
    }
    void Step() { player.Step(dt); }

    // An animator joins the roster only if there is a current Player when it is enabled, so the
    // Player is a member, built before SetUp creates the objects.
    Player player;
    static constexpr float dt = 1.0f / 60;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAtTheFirstEvaluation) {
    // Setting a graph enters nothing; the state name stays empty until a frame runs.
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Home");
    EXPECT_TRUE(animator->IsInState("Home"));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsTag("Page"));
}

TEST_F(AnimatorTest, StateTransitionFiresOnlyFromItsStateAndUnmatchedTriggersStaySet) {
    Step();
    animator->SetTrigger("Back");  // no Back transition out of Home
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Home");
    EXPECT_TRUE(animator->GetTrigger("Back"));

    animator->SetTrigger("Next");
    Step();  // one transition per evaluation: Home -> Shop only, although Back is set too
    EXPECT_EQ(animator->GetCurrentStateName(), "Shop");
    EXPECT_FALSE(animator->GetTrigger("Next")) << "consumed by the transition";
    EXPECT_TRUE(animator->GetTrigger("Back"));
    Step();  // the waiting Back now matches
    EXPECT_EQ(animator->GetCurrentStateName(), "Home");
    EXPECT_FALSE(animator->GetTrigger("Back"));
}

TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateAndIsCheckedFirst) {
    Step();
    animator->SetTrigger("Next");
    animator->SetTrigger("Card");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Card");
    EXPECT_TRUE(animator->GetTrigger("Next")) << "the state's own transition was not taken";

    // Next is still set, but Play goes before the trigger search, and Next leads nowhere from
    // Shop. The second Card trigger therefore fires from a different state than the first.
    animator->Play("Shop");
    Step();
    animator->SetTrigger("Card");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Card");
}

TEST_F(AnimatorTest, AnyStateTransitionIntoTheCurrentStateNeedsCanTransitionToSelf) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf);
        animator->SetGraph(ScreenGraph(toSelf));
        // SetGraph dropped the recorders of the previous round along with its graph, so each round
        // adds new ones.
        AddRecorders();
        // Enters Card without touching its trigger, so the step after next tests only the
        // transition from Card to itself.
        animator->Play("Card");
        Step();
        g_trace.clear();
        animator->SetTrigger("Card");
        Step();
        if (toSelf) {
            EXPECT_EQ(g_trace, (Trace{"Card.Exit", "Card.Enter", "Card.Update"}));
            EXPECT_FALSE(animator->GetTrigger("Card"));
        } else {
            // A skipped transition causes no exit or enter and keeps its trigger, while the state
            // still gets its update.
            EXPECT_EQ(g_trace, (Trace{"Card.Update"}));
            EXPECT_TRUE(animator->GetTrigger("Card"));
        }
    }
}

TEST_F(AnimatorTest, BehavioursGetExitThenEnterThenUpdateInAddedOrder) {
    animator->AddBehaviour("Home", std::make_unique<Recorder>("a:"));
    animator->AddBehaviour("Home", std::make_unique<Recorder>("b:"));
    animator->AddBehaviour("Shop", std::make_unique<Recorder>("a:"));
    Step();
    // Every enter callback of the state comes before its first update, and both happen in the same
    // evaluation.
    EXPECT_EQ(g_trace, (Trace{"a:Home.Enter", "b:Home.Enter", "a:Home.Update", "b:Home.Update"}));
    g_trace.clear();
    Step();
    EXPECT_EQ(g_trace, (Trace{"a:Home.Update", "b:Home.Update"}));
    g_trace.clear();
    animator->SetTrigger("Next");
    Step();
    EXPECT_EQ(g_trace, (Trace{"a:Home.Exit", "b:Home.Exit", "a:Shop.Enter", "a:Shop.Update"}));
}

// Sets a trigger in Update and records what the animator shows in Update and LateUpdate.
class Driver : public Behaviour {
  public:
    Animator* animator = nullptr;
    int fireOnFrame = 0;
    int frame = 0;

  protected:
    void Update() override {
        ++frame;
        // Written before the trigger is set, so this line shows the state left by the previous
        // frame's evaluation.
        g_trace.push_back("Update:" + animator->GetCurrentStateName());
        if (frame == fireOnFrame) animator->SetTrigger("Next");
    }
    void LateUpdate() override { g_trace.push_back("LateUpdate:" + animator->GetCurrentStateName()); }
};

TEST_F(AnimatorTest, EvaluatesOncePerFrameBetweenUpdateAndLateUpdate) {
    auto* driver = GameObject::Create("Driver")->AddComponent<Driver>();
    driver->animator = animator;
    driver->fireOnFrame = 2;
    Step();
    Step();
    Step();
    // In frame 1, Update sees no state and LateUpdate sees Home. In frame 2, Next is set in Update
    // and LateUpdate already sees Shop. In frame 3 nothing changes.
    EXPECT_EQ(g_trace, (Trace{"Update:", "LateUpdate:Home", "Update:Home", "LateUpdate:Shop", "Update:Shop",
                              "LateUpdate:Shop"}));
}

TEST_F(AnimatorTest, UnknownTriggerLogsAWarningAndChangesNothing) {
    CapturingLogSink sink;
    animator->SetTrigger("Shopp");
    animator->ResetTrigger("Shopp");
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Animator on \"Canvas\": no trigger \"Shopp\" in state graph \"Screens\"",
                  "Animator on \"Canvas\": no trigger \"Shopp\" in state graph \"Screens\""}));
    // The queries answer false for an unknown name without logging, unlike the two setters above.
    EXPECT_FALSE(animator->GetTrigger("Shopp"));
    EXPECT_FALSE(animator->HasTrigger("Shopp"));
    EXPECT_EQ(animator->triggerNames(), (std::vector<std::string>{"Next", "Back", "Card", "Unused"}));
}

TEST_F(AnimatorTest, ResetTriggerClearsASetTrigger) {
    // Home has to be entered first. The first evaluation takes the default state whatever triggers
    // are set, so it would end in Home even if Next had not been cleared.
    Step();
    animator->SetTrigger("Next");
    animator->ResetTrigger("Next");
    Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Home");
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextEvaluationAndRejectsUnknownStates) {
    AddRecorders();
    Step();
    g_trace.clear();
    CapturingLogSink sink;
    // A rejected name leaves no request behind, so only the later Play of Card has an effect.
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Animator on \"Canvas\": no state \"Nowhere\" in state graph \"Screens\""}));

    EXPECT_TRUE(animator->Play("Card"));
    EXPECT_EQ(animator->GetCurrentStateName(), "Home") << "deferred to the evaluation";
    Step();
    EXPECT_EQ(g_trace, (Trace{"Home.Exit", "Card.Enter", "Card.Update"}));
    g_trace.clear();
    // This graph does not let Card go to itself by trigger, but Play does not consult the
    // transitions.
    animator->Play("Card");
    Step();
    EXPECT_EQ(g_trace, (Trace{"Card.Exit", "Card.Enter", "Card.Update"}))
        << "playing the current state restarts it";
}

TEST_F(AnimatorTest, DisabledOrInactiveAnimatorIsNotEvaluatedAndStartsOverWhenBack) {
    AddRecorders();
    Step();
    animator->SetTrigger("Next");
    Step();
    ASSERT_EQ(animator->GetCurrentStateName(), "Shop");

    // Two ways to switch an animator off, by its own flag and by its object; both must exit the
    // state and start over in the same way.
    struct Toggle {
        const char* what;
        std::function<void(GameObject*, Animator*, bool)> set;
    };
    for (const Toggle& t : {Toggle{"enabled", [](GameObject*, Animator*a, bool on) { a->set_enabled(on); }},
                            Toggle{"active", [](GameObject*g, Animator*, bool on) { g->SetActive(on); }}}) {
        SCOPED_TRACE(t.what);
        g_trace.clear();
        t.set(go, animator, false);
        EXPECT_EQ(g_trace, (Trace{"Shop.Exit"}));
        // Disabling has already cleared the triggers, so this one is kept while the animator is
        // off.
        animator->SetTrigger("Back");
        Step();
        Step();
        EXPECT_EQ(g_trace, (Trace{"Shop.Exit"})) << "no callbacks while off";
        EXPECT_EQ(animator->GetCurrentStateName(), "");
        t.set(go, animator, true);
        // The first evaluation after the return enters the default state and looks at no triggers,
        // so Back stays set.
        Step();
        EXPECT_EQ(animator->GetCurrentStateName(), "Home");
        // Back would lead out of Shop, but Play uses up this evaluation, so the second round
        // starts in Shop just as the first did.
        animator->Play("Shop");
        Step();
    }
}

// Switches its animator off from inside the evaluation that entered its state.
class DisableOnEnter : public StateMachineBehaviour {
  public:
    // This reaches Stop while evaluating_ is set, so the exit is put off until the evaluation
    // ends.
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override { a.set_enabled(false); }
};

TEST_F(AnimatorTest, DisabledDuringAnEvaluationExitsTheEnteredStateOnce) {
    AddRecorders();
    animator->AddBehaviour("Shop", std::make_unique<DisableOnEnter>());
    Step();
    g_trace.clear();
    animator->SetTrigger("Next");
    Step();
    // There is no Shop.Update, because the pending stop skips the update phase. The single
    // Shop.Exit comes from the Stop at the end, which also empties the state name.
    EXPECT_EQ(g_trace, (Trace{"Home.Exit", "Shop.Enter", "Shop.Exit"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "");
}

class Throwing : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        throw std::runtime_error("no panel Home");
    }
};

TEST_F(AnimatorTest, AThrowingBehaviourIsLoggedAndTheOthersStillRun) {
    // Added before the Recorder, so that Home.Enter in the trace proves the loop went on after the
    // exception.
    animator->AddBehaviour("Home", std::make_unique<Throwing>());
    animator->AddBehaviour("Home", std::make_unique<Recorder>());
    CapturingLogSink sink;
    Step();
    EXPECT_TRUE(sink.Contains(LogLevel::Exception, "no panel Home"));
    EXPECT_EQ(g_trace, (Trace{"Home.Enter", "Home.Update"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "Home");
}

TEST_F(AnimatorTest, GetBehavioursFindsThemByTypeAndState) {
    auto* home = animator->AddBehaviour("Home", std::make_unique<Recorder>());
    auto* shop = animator->AddBehaviour("Shop", std::make_unique<Recorder>());
    animator->AddBehaviour("Shop", std::make_unique<Other>());
    // The list follows the order of states in the graph, Home before Shop, and leaves out the
    // Other on Shop.
    EXPECT_EQ(animator->GetBehaviours<Recorder>(), (std::vector<Recorder*>{home, shop}));
    EXPECT_EQ(animator->GetBehaviours<Recorder>("Shop"), (std::vector<Recorder*>{shop}));
    // Asking for the base type finds all three: two Recorders and one Other.
    EXPECT_EQ(animator->GetBehaviours<StateMachineBehaviour>().size(), 3u);
    EXPECT_EQ(animator->GetBehaviour<Other>(), animator->GetBehaviours<Other>().at(0));
    EXPECT_THROW(animator->AddBehaviour("Nowhere", std::make_unique<Other>()), std::invalid_argument);
}

class Labelled : public StateMachineBehaviour {
  public:
    explicit Labelled(std::string label) : label(std::move(label)) {}
    // Overrides enter only, so the traces below hold one line per behaviour and no updates.
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        g_trace.push_back(label + "@" + s.name);
    }
    std::string label;
};

TEST_F(AnimatorTest, AuthoredBehavioursAreMadeByTheRegistryPerAnimator) {
    StateBehaviourRegistry registry;
    registry.Register("Labelled", [](const nlohmann::json& fields) {
        // A plain exception from a factory is enough: it comes out of SetGraph as a ContentError
        // with the file and the behaviour's path in front, as the second case below shows.
        if (!fields.contains("label")) throw std::invalid_argument("label: missing");
        return std::make_unique<Labelled>(fields.at("label").get<std::string>());
    });
    const char* text = R"({"defaultState": "A", "states": [{"name": "A", "behaviours": [
        {"type": "Labelled", "label": "first"}, {"type": "Labelled", "label": "second"}]}]})";
    auto graph = std::make_shared<StateGraph>(StateGraph::Parse(text, "tabs.json"));
    animator->SetGraph(graph, registry);
    auto* twin = GameObject::Create("Twin")->AddComponent<Animator>();
    twin->SetGraph(graph, registry);
    // Both animators share one graph object, but each SetGraph call makes its own behaviour
    // instances.
    EXPECT_NE(twin->GetBehaviour<Labelled>(), animator->GetBehaviour<Labelled>());
    Step();
    // The animators are evaluated in the order they were enabled, so both labels of the first come
    // before those of its twin.
    EXPECT_EQ(g_trace, (Trace{"first@A", "second@A", "first@A", "second@A"}));

    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c :
         {Case{R"({"defaultState": "A", "states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
               "tabs.json: states[0].behaviours[0].type: unknown behaviour type \"Nope\""},
          Case{R"({"defaultState": "A", "states": [{"name": "A", "behaviours": [{"type": "Labelled"}]}]})",
               "tabs.json: states[0].behaviours[0]: label: missing"}}) {
        // Parsing stands outside the try, so it has to accept both texts; the unknown type and the
        // missing label are reported only by SetGraph.
        auto bad = std::make_shared<StateGraph>(StateGraph::Parse(c.json, "tabs.json"));
        try {
            animator->SetGraph(bad, registry);
            ADD_FAILURE() << "expected an error";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // The behaviours are made before any member changes, so the throw leaves the earlier graph
        // in place.
        EXPECT_EQ(animator->graph(), graph) << "a failed SetGraph keeps the running graph";
    }
}

}  // namespace
}  // namespace engine
