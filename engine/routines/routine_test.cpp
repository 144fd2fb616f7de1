/*
 * Runs coroutines of a Host behaviour under a real Player and compares the trace they append to
 * with the expected order of events. Time moves only when a test steps the player, in frames of
 * 0.1 seconds, so the frame numbers and wait lengths in the expectations can be worked out by
 * hand. Captured log sinks cover the cases that end in an error or an exception.
 */
#include "engine/routines/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

struct Host : Behaviour {
    std::vector<std::string> trace;

    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        trace.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        trace.push_back("real");
    }
    // The entry is written before the wait, so n entries appear after n - 1 further frames, and
    // one more frame ends the routine.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("frame" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
    }
    Routine Child(bool wait) {
        trace.push_back("child in");
        if (wait) co_await NextFrame{};
        trace.push_back("child out");
    }
    Routine Parent(bool wait) {
        trace.push_back("parent in");
        co_await Child(wait);
        trace.push_back("parent out");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    // The child throws a frame later, and the scheduler then resumes this coroutine, where the
    // exception reappears at the co_await inside the try block.
    Routine CatchesChild() {
        try {
            co_await Throws();
        } catch (const std::exception& e) {
            trace.push_back(std::string("caught ") + e.what());
        }
    }
    Routine Until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        trace.push_back("until");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        trace.push_back("eof" + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    // Declared before host, so the player already exists when the game object is created.
    Player player;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    player.Step(0.1f);  // frame 1
    host->StartRoutine(host->Frames(3));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"frame1"}));
    // The first two steps add frame2 and frame3; the third resumes after the last wait and leaves
    // the loop without a new entry.
    player.StepFrames(3, 0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitProceeds) {
    host->StartRoutine(host->Scaled(0.5f));
    host->StartRoutine(host->Real(0.5f));
    Time::setTimeScale(0);
    // Ten steps of 0.1 pass the real wait of 0.5 seconds, while scaled time does not move at all.
    player.StepFrames(10, 0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"real"}));
    Time::setTimeScale(1);
    // Four steps give 0.4 scaled seconds, short of 0.5, and the next two give 0.6. Checking on
    // either side keeps the result independent of rounding at exactly 0.5.
    player.StepFrames(4, 0.1f);
    EXPECT_EQ(host->trace.size(), 1u);
    player.StepFrames(2, 0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, AwaitedChildRunsToCompletionBeforeParentContinues) {
    // With no wait in the child, the whole chain finishes inside StartRoutine.
    host->StartRoutine(host->Parent(false));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
    host->trace.clear();
    host->StartRoutine(host->Parent(true));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"parent in", "child in"}));
    // One step completes both: the parent resumes in the same frame in which its child ends, not
    // one frame later.
    player.Step(0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
}

TEST_F(RoutineTest, ChildExceptionReachesParentAndUncaughtOnesAreLogged) {
    CapturingLogSink sink;
    host->StartRoutine(host->CatchesChild());
    host->StartRoutine(host->Throws());
    player.Step(0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"caught routine failed"}));
    EXPECT_EQ(sink.Texts(LogLevel::Exception), (std::vector<std::string>{"routine failed"}));
    EXPECT_EQ(player.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsWhenHostIsDeactivatedOrDestroyed) {
    auto h = host->StartRoutine(host->Scaled(0.1f));
    EXPECT_TRUE(player.routines().IsRunning(h));
    // Deactivation takes effect at once; no frame step is needed before the handle reads as not
    // running.
    host->gameObject().SetActive(false);
    EXPECT_FALSE(player.routines().IsRunning(h));
    {
        CapturingLogSink sink;
        EXPECT_FALSE(host->StartRoutine(host->Scaled(0.1f)));
        EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
    }
    host->gameObject().SetActive(true);
    host->StartRoutine(host->Scaled(0.1f));
    Destroy(&host->gameObject());
    player.StepFrames(3, 0.1f);
    EXPECT_EQ(player.routines().Count(), 0u);
}

TEST_F(RoutineTest, PredicatesAndEndOfFrame) {
    bool flag = false;
    host->StartRoutine(host->Until(&flag));
    player.Step(0.1f);
    EXPECT_TRUE(host->trace.empty());
    flag = true;
    // Both routines finish in the second frame, and the order of the trace shows that predicates
    // are polled before the end-of-frame step.
    host->StartRoutine(host->EndOfFrame());
    player.Step(0.1f);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"until", "eof2"}));
}

}  // namespace
}  // namespace engine
