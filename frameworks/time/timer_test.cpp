/*
 * Checks a timer's life from outside: start, progress, natural end, early stop, restart and
 * pausing. The tests create timers inside a Player, step frames by hand and compare status,
 * timings and the event counts collected by the fixture's handlers. A timer left to itself starts
 * on its first frame, so that frame ends with progress 0 and counting shows from the second one.
 */
#include "frameworks/time/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/time/player.h"
#include "engine/time/time.h"

namespace Tovarin::TimeManagement {
namespace {

using Status = Timer::TimerStatus;

class TimerTest : public ::testing::Test {
  protected:
    // Turns automatic start off so that the handlers are attached before Started can fire. All
    // timers of a test add to the same counters.
    Timer* Make(float duration, bool realtime = false) {
        auto* timer = engine::GameObject::Create("timer")->AddComponent<Timer>(duration, realtime, false);
        timer->Started.Add([this](Timer*) { ++started; });
        timer->Done.Add([this](Timer*) { ++done; });
        timer->Stopped.Add([this](Timer*) { ++stopped; });
        return timer;
    }

    engine::Player player;
    int started = 0, done = 0, stopped = 0;
};

TEST_F(TimerTest, StartsOnItsFirstFrameProgressesAndFinishesWithDone) {
    Timer* timer = Make(1.0f);
    EXPECT_EQ(timer->Status(), Status::None);
    EXPECT_EQ(timer->StartTime(), -1);

    const float progress[] = {0, 0.25f, 0.5f, 0.75f};
    for (float expected : progress) {
        player.Step(0.25f);
        EXPECT_EQ(timer->Status(), Status::InProgress);
        EXPECT_FLOAT_EQ(timer->Progress(), expected);
        EXPECT_FLOAT_EQ(timer->TimeLeft(), 1 - expected);
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 0);

    player.Step(0.25f);
    EXPECT_FLOAT_EQ(timer->Progress(), 1);
    EXPECT_EQ(timer->Status(), Status::Stopped);
    // Further frames would raise the count again if the timer had stayed registered.
    player.StepFrames(3, 0.25f);
    EXPECT_EQ(done, 1) << "natural expiry raises Done once";
    EXPECT_EQ(stopped, 0);
}

TEST_F(TimerTest, ZeroDurationCompletesAtOnce) {
    Timer* timer = Make(0);
    timer->Start();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(timer->Status(), Status::Stopped);
    EXPECT_FLOAT_EQ(timer->Progress(), 1);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 0);
}

TEST_F(TimerTest, EndTimeBeforeStartCompletesOnTheNextFrame) {
    Timer* timer = Make(1.0f);
    player.Step(0.25f);
    // With a start of 0.25 the end becomes -0.75 and the duration -1; progress jumps to 1 here,
    // but Done waits for the next update.
    timer->SetEndTime(timer->StartTime() - 1);  // negative duration through the end time
    EXPECT_FLOAT_EQ(timer->Progress(), 1);
    player.Step(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_THROW(timer->SetDuration(-1), std::invalid_argument);
}

TEST_F(TimerTest, StopEndsEarlyWithStopped) {
    Timer* timer = Make(1.0f);
    // The first frame starts the timer and the second brings it to 0.25, where Stop freezes it.
    player.StepFrames(2, 0.25f);
    timer->Stop();
    player.StepFrames(6, 0.25f);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(timer->Status(), Status::Stopped);
    EXPECT_FLOAT_EQ(timer->Progress(), 0.25f) << "no longer updated";
}

TEST_F(TimerTest, DoneHandlerCanRestartTheTimer) {
    Timer* timer = Make(0.5f);
    bool restarted = false;
    timer->Done.Add([&](Timer* t) {
        // Restarts once only; otherwise each Done would start another run and the final status
        // would not be Stopped.
        if (!restarted) {
            restarted = true;
            t->Start();
        }
    });
    player.StepFrames(3, 0.25f);  // started at 0.25, done at 0.75
    EXPECT_EQ(done, 1);
    EXPECT_EQ(timer->Status(), Status::InProgress);
    // The second run starts at 0.75 and ends at 1.25, two frames later.
    player.StepFrames(2, 0.25f);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(timer->Status(), Status::Stopped);
}

TEST_F(TimerTest, RealtimeTimerRunsWhilePaused) {
    Timer* scaled = Make(0.5f, false);
    Timer* real = Make(0.5f, true);
    player.Step(0.25f);
    engine::Time::setTimeScale(0);
    player.StepFrames(4, 0.25f);
    EXPECT_EQ(real->Status(), Status::Stopped);
    EXPECT_EQ(scaled->Status(), Status::InProgress);
    EXPECT_FLOAT_EQ(scaled->Progress(), 0);
    // The one count comes from the real-time timer, as the scaled one is still waiting.
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace Tovarin::TimeManagement
