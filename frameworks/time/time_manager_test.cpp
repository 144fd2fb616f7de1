/*
 * Runs the TimeManager inside a simulated Player and checks what reaches its participants. The
 * parameterized tests put the update, late-update and fixed-update walks through the same rules:
 * probes append their names to the shared g_calls log, and the order of a frame's calls is
 * compared with the expected list. The other tests check the single driver object, the combined
 * time scale, physics stepping, the state after quitting and hosted routines. The log is global,
 * so it is cleared before each fixture test and again before a measured frame.
 */
#include "frameworks/time/time_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/routines/routine.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/testing/time_factor.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin::TimeManagement {
namespace {

using Calls = std::vector<std::string>;
Calls g_calls;

// A plain participant of all three walks; records its name whenever any of them calls it.
struct Probe : IUpdatable, ILateUpdatable, IFixedUpdatable {
    Probe(std::string name, int id) : name(std::move(name)), id(id) {}
    std::string name;
    int id;
    std::function<void(Probe&)> onCall;

    // Registration goes by this id, so a test can make two probes clash by giving them the same
    // one.
    int GetInstanceID() const override { return id; }
    void OnUpdate() override { Call(); }
    void OnLateUpdate() override { Call(); }
    void OnFixedUpdate() override { Call(); }
    void Call() {
        // Logged before the callback runs, so a probe that throws still shows up in the call
        // order.
        g_calls.push_back(name);
        if (onCall) onCall(*this);
    }
};

// The usual pattern: registered while enabled.
struct Spinner : EngineComponentOf<engine::Behaviour, IUpdatable> {
    int updates = 0;
    void OnUpdate() override { ++updates; }

  protected:
    void OnEnable() override { EnableUpdates(this); }
    void OnDisable() override { DisableUpdates(this); }
};

// Registers and never unregisters.
struct Leaky : EngineComponentOf<engine::Behaviour, IUpdatable> {
    void OnUpdate() override { g_calls.push_back("leaky"); }

  protected:
    // With no matching DisableUpdates, the registration outlasts the object, and it is left to the
    // driver to drop it.
    void Awake() override { EnableUpdates(this); }
};

class TimeManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    engine::Player player;
    // Equal to the engine's fixed step, so every frame has exactly one physics step.
    static constexpr float dt = 0.02f;
};

// ---- the three walks share their rules ----

struct Kind {
    const char* name;
    // Plain function pointers, which the captureless lambdas in kKinds convert to; each passes the
    // probe on as the interface of its own walk.
    void (*enable)(Probe*);
    void (*disable)(Probe*);
};

// GoogleTest finds this by argument-dependent lookup and prints the walk's name for a parameter
// instead of its raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

const Kind kKinds[] = {
    {"Update", [](Probe* p) { EnableUpdates(p); }, [](Probe* p) { DisableUpdates(p); }},
    {"LateUpdate", [](Probe* p) { EnableLateUpdates(p); }, [](Probe* p) { DisableLateUpdates(p); }},
    {"FixedUpdate", [](Probe* p) { EnableFixedUpdates(p); }, [](Probe* p) { DisableFixedUpdates(p); }},
};

class WalkTest : public TimeManagerTest, public ::testing::WithParamInterface<Kind> {
  protected:
    Probe a{"A", 101}, b{"B", 102}, c{"C", 103}, d{"D", 104};
    void EnableAll(std::initializer_list<Probe*> probes) {
        for (Probe* p : probes) GetParam().enable(p);
    }
    // Returns a copy that holds this frame's calls alone, so two frames can be compared
    // separately.
    Calls Frame() {
        g_calls.clear();
        player.Step(dt);
        return g_calls;
    }
};

TEST_P(WalkTest, SelfRemovalOfTheFirstOfThreeSkipsTheParticipantMovedIntoItsSlot) {
    EnableAll({&a, &b, &c});
    // Removing A from [A, B, C] moves the last participant, C, into slot 0 and leaves [C, B]. The
    // walk goes on with slot 1, calls B and ends, so C misses this frame and comes first in the
    // next one.
    a.onCall = [this](Probe& self) { GetParam().disable(&self); };
    EXPECT_EQ(Frame(), (Calls{"A", "B"}));
    EXPECT_EQ(Frame(), (Calls{"C", "B"}));
}

TEST_P(WalkTest, ThrowingParticipantIsLoggedAndTheWalkGoesOn) {
    EnableAll({&a, &b, &c});
    a.onCall = [](Probe&) { throw std::runtime_error("boom"); };
    // An int carries no message as a std::exception does, so the log shows a fixed text for it.
    c.onCall = [](Probe&) { throw 42; };
    engine::CapturingLogSink sink;
    EXPECT_EQ(Frame(), (Calls{"A", "B", "C"}));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), (Calls{"boom", "unknown exception"}));
    EXPECT_EQ(Frame(), (Calls{"A", "B", "C"})) << "the throwers are called again next frame";
}

TEST_P(WalkTest, ParticipantRegisteredDuringTheWalkIsCalledInIt) {
    EnableAll({&a, &b, &c});
    a.onCall = [this](Probe&) {
        // D joins the end of the list while the walk is running, and the walk still reaches it in
        // the same frame.
        GetParam().enable(&d);
        GetParam().enable(&b);  // already there: stays where it is
    };
    EXPECT_EQ(Frame(), (Calls{"A", "B", "C", "D"}));
}

TEST_P(WalkTest, SameIdRegistersOnceAndUnknownRemovalDoesNothing) {
    // Shares id 101 with A, so its registration is ignored and the first holder of the id stays.
    Probe twin{"twin", a.id};
    EnableAll({&a, &twin, &b});
    GetParam().disable(&c);
    EXPECT_EQ(Frame(), (Calls{"A", "B"}));
}

// Runs every WalkTest once per entry of kKinds, with the entry's name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Walks, WalkTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the driver ----

TEST_F(TimeManagerTest, InstanceCreatesOnePersistentDriverAndASecondOneRemovesItself) {
    TimeManager* driver = TimeManager::Instance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->gameObject().name(), "TimeManager");
    EXPECT_EQ(&driver->gameObject().scene(), &player.scenes().persistentScene());
    EXPECT_EQ(TimeManager::Instance(), driver);

    auto* second = engine::GameObject::Create("another")->AddComponent<TimeManager>();
    // The Ref turns false when the object is freed, so it can still be tested after the frame that
    // leaves the raw pointer dangling.
    engine::Ref<engine::GameObject> secondObject(&second->gameObject());
    player.Step(dt);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(TimeManager::Instance(), driver);
}

TEST_F(TimeManagerTest, EngineComponentsRegisterWhileEnabledAndDestroyedOnesAreDropped) {
    auto* go = engine::GameObject::Create("units");
    auto* spinner = go->AddComponent<Spinner>();
    auto* leaky = engine::GameObject::Create("leaky")->AddComponent<Leaky>();
    player.Step(dt);
    EXPECT_EQ(spinner->updates, 1);
    spinner->set_enabled(false);
    player.Step(dt);
    EXPECT_EQ(spinner->updates, 1);
    // Three enabled frames follow, one here and two after the object is freed, which takes the
    // count from 1 to 4.
    spinner->set_enabled(true);

    engine::Destroy(&leaky->gameObject());
    player.Step(dt);  // freed at the end of this frame
    // Throws away calls logged while the object was still alive; only calls after it was freed
    // would be wrong.
    g_calls.clear();
    player.StepFrames(2, dt);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(spinner->updates, 4);
}

TEST(TimeScaleTest, TimeScaleIsTheProductOfTheModifiers) {
    // Declared outside the loop, so the modifiers outlive each player that refers to them.
    TimeFactor half(0.5f), zero(0.0f), unknown(3.0f);
    struct Op {
        bool add;
        TimeFactor* modifier;
        float expected;
    };
    // In the first sequence a factor of 0 is taken out again: 0.5 * 0 is 0, then the scale returns
    // to 0.5, which dividing the old product could not give. In the second, one modifier added
    // twice counts twice (0.25) and a removal drops a single entry, while removing one that was
    // never added changes nothing.
    const std::vector<std::vector<Op>> sequences = {
        {{true, &half, 0.5f}, {true, &zero, 0.0f}, {false, &zero, 0.5f}, {false, &half, 1.0f}},
        {{true, &half, 0.5f}, {true, &half, 0.25f}, {false, &half, 0.5f}, {false, &unknown, 0.5f}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        engine::Player player;  // each sequence in a game of its own
        for (size_t i = 0; i < sequences[s].size(); ++i) {
            const Op& op = sequences[s][i];
            if (op.add) {
                TimeManager::AddTimeScaleModifier(op.modifier);
            } else {
                TimeManager::RemoveTimeScaleModifier(op.modifier);
            }
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), op.expected) << "sequence " << s << " step " << i;
        }
    }
}

TEST_F(TimeManagerTest, PhysicsStepIsTheScaledFrameTimeClamped) {
    struct Case {
        float timeScale;
        float frame;
        float step;  // 0: no step
    };
    // The step is timeScale * frame with an upper limit: 1 * 0.2 is cut to 0.0667, 0.5 * 0.1 gives
    // 0.05, and a scale of 0 gives no step.
    const Case cases[] = {
        {1.0f, 0.2f, 0.06666667f},
        {1.0f, 0.05f, 0.05f},
        {0.5f, 0.1f, 0.05f},
        {0.0f, 0.2f, 0},
    };

    TimeManager::Instance()->updatePhysics = true;
    // Uses up the first frame, whose additional step on start would upset the counts taken in the
    // loop.
    player.Step(dt);
    EXPECT_EQ(engine::Physics::simulateCount(), 2) << "first frame: once on start, once after the frame";
    EXPECT_FALSE(engine::Physics::autoSimulation());

    for (const Case& c : cases) {
        engine::Time::setTimeScale(c.timeScale);
        long count = engine::Physics::simulateCount();
        double before = engine::Physics::simulatedTime();
        player.Step(c.frame);
        // The engine's fixed step follows the unscaled frame time: at scale 0.5 a frame of 0.1
        // sets it to 0.1, although physics advances by 0.05.
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), c.frame) << c.timeScale << " " << c.frame;
        if (c.step > 0) {
            EXPECT_EQ(engine::Physics::simulateCount(), count + 1) << c.timeScale << " " << c.frame;
            EXPECT_FLOAT_EQ(engine::Physics::lastStep(), c.step) << c.timeScale << " " << c.frame;
            EXPECT_NEAR(engine::Physics::simulatedTime() - before, c.step, 1e-6);
        } else {
            EXPECT_EQ(engine::Physics::simulateCount(), count) << "paused: no step";
        }
    }
}

TEST_F(TimeManagerTest, WithoutUpdatePhysicsTheEngineKeepsSteppingPhysics) {
    TimeManager::Instance();
    player.StepFrames(3, dt);
    EXPECT_TRUE(engine::Physics::autoSimulation());
    EXPECT_EQ(engine::Physics::simulateCount(), 3);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, AfterQuitRegistrationsAreIgnored) {
    Probe a{"A", 1}, b{"B", 2};
    TimeFactor half(0.5f);
    EnableUpdates(&a);
    player.Quit();
    EXPECT_FALSE(TimeManager::IsRunning());
    EXPECT_EQ(TimeManager::Instance(), nullptr);

    EnableUpdates(&b);
    // Removal is ignored after quitting too, so A, registered earlier, is still called in the step
    // below, while B is not.
    DisableUpdates(&a);
    TimeManager::AddTimeScaleModifier(&half);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    player.Step(dt);
    EXPECT_EQ(g_calls, (Calls{"A"}));
}

engine::Routine SetAfterScaled(float seconds, bool* done) {
    co_await engine::WaitForSeconds{seconds};
    *done = true;
}

engine::Routine SetAfterRealtime(float seconds, bool* done) {
    co_await engine::WaitForSecondsRealtime{seconds};
    *done = true;
}

TEST_F(TimeManagerTest, HostedRoutinesWaitInScaledTimeWhilePausedAndInRealTimeMeanwhile) {
    TimeFactor paused(0.0f);
    TimeManager::AddTimeScaleModifier(&paused);
    bool scaledDone = false, realDone = false;
    TimeManager::Instance()->StartRoutine(SetAfterScaled(0.5f, &scaledDone));
    TimeManager::Instance()->StartRoutine(SetAfterRealtime(0.5f, &realDone));
    // Five frames of 0.2 make 1 second of real time, past the 0.5 wait, while scaled time stands
    // still.
    player.StepFrames(5, 0.2f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);

    TimeManager::RemoveTimeScaleModifier(&paused);
    // Three frames give 0.6 scaled seconds, enough for the 0.5 wait that began during the pause.
    player.StepFrames(3, 0.2f);
    EXPECT_TRUE(scaledDone);
}

}  // namespace
}  // namespace Tovarin::TimeManagement
