/*
 * Drives stopwatches with a hand-moved clock so that tick counts can be compared exactly, then
 * checks that the scope guard puts another clock back. Each manual clock is declared before its
 * guard, so the guard is destroyed first and the shared pointer is not left on a dead clock.
 */
#include "engine/time/stopwatch.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StopwatchTest, MeasuresRunsOfTheInstalledClock) {
    ManualStopwatchClock clock;
    ScopedStopwatchClock scoped(clock);
    Stopwatch watch = Stopwatch::StartNew();
    EXPECT_TRUE(watch.IsRunning());
    clock.Advance(12'345);
    EXPECT_EQ(watch.ElapsedTicks(), 12'345);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1);  // 1.2345 ms, truncated

    watch.Stop();
    clock.Advance(1'000'000);  // not counted while stopped
    EXPECT_EQ(watch.ElapsedTicks(), 12'345);
    watch.Start();
    clock.Advance(7'655);
    // 12'345 from the first run plus 7'655 from the second.
    EXPECT_EQ(watch.ElapsedTicks(), 20'000);
    EXPECT_EQ(watch.Elapsed().TotalMilliseconds(), 2.0);

    watch.Restart();
    EXPECT_EQ(watch.ElapsedTicks(), 0);
    clock.Advance(5);
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTicks(), 0);
}

TEST(StopwatchTest, TicksPerReadRunsABudgetLoopOutAfterAKnownNumberOfChecks) {
    ManualStopwatchClock clock;
    clock.set_ticksPerRead(1'000);  // 0.1 ms per check
    ScopedStopwatchClock scoped(clock);
    const std::int64_t budget = 5'000;  // 0.5 ms
    Stopwatch started = Stopwatch::StartNew();
    IStopwatch& watch = started;
    int turns = 0;
    while (watch.ElapsedTicks() < budget) ++turns;
    EXPECT_EQ(turns, 4);  // reads at 1000..5000 after the start read at 0
}

TEST(StopwatchTest, SteadyClockIsRestoredAndMovesForward) {
    {
        ManualStopwatchClock clock;
        ScopedStopwatchClock scoped(clock);
        EXPECT_EQ(&Stopwatch::clock(), &clock);
    }
    EXPECT_EQ(Stopwatch::Frequency, 10'000'000);
    std::int64_t a = Stopwatch::GetTimestamp();
    std::int64_t b = Stopwatch::GetTimestamp();
    EXPECT_GT(a, 0);
    // Two reads can fall within the same tick, so equal stamps are allowed.
    EXPECT_GE(b, a);
}

}  // namespace
}  // namespace engine
