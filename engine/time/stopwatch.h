#pragma once

#include <cstdint>

#include "engine/text/time_span.h"

namespace engine {

// Where stopwatches read the time: a monotonic count of 100 ns ticks. The default reads the system's
// steady clock; tests install a ManualStopwatchClock so that budgets measured in ticks are exact.
class IStopwatchClock {
  public:
    virtual ~IStopwatchClock() = default;
    virtual std::int64_t GetTimestamp() = 0;
};

// A clock that moves only when told. Each read can also advance it by `ticksPerRead`, which lets a test
// make a loop that checks a stopwatch run out of budget after a known number of turns.
class ManualStopwatchClock final : public IStopwatchClock {
  public:
    std::int64_t GetTimestamp() override {
        std::int64_t now = now_;
        now_ += ticksPerRead_;
        return now;
    }
    void Advance(std::int64_t ticks) { now_ += ticks; }
    std::int64_t now() const { return now_; }
    void set_ticksPerRead(std::int64_t ticks) { ticksPerRead_ = ticks; }

  private:
    std::int64_t now_ = 0;
    std::int64_t ticksPerRead_ = 0;
};

// Measures elapsed time in ticks of 100 ns.
class IStopwatch {
  public:
    virtual ~IStopwatch() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;    // stops and clears
    virtual void Restart() = 0;  // clears and starts
    virtual bool IsRunning() const = 0;
    virtual std::int64_t ElapsedTicks() const = 0;
    virtual std::int64_t ElapsedMilliseconds() const = 0;  // truncated
    virtual TimeSpan Elapsed() const = 0;
};

class Stopwatch final : public IStopwatch {
  public:
    static constexpr std::int64_t Frequency = TimeSpan::TicksPerSecond;  // ticks per second
    static constexpr bool IsHighResolution = true;

    Stopwatch() = default;
    static Stopwatch StartNew();

    void Start() override;
    void Stop() override;
    void Reset() override;
    void Restart() override;
    bool IsRunning() const override { return running_; }
    std::int64_t ElapsedTicks() const override;
    std::int64_t ElapsedMilliseconds() const override {
        return ElapsedTicks() / TimeSpan::TicksPerMillisecond;
    }
    TimeSpan Elapsed() const override { return TimeSpan::FromTicks(ElapsedTicks()); }

    // The current timestamp of the installed clock.
    static std::int64_t GetTimestamp();
    // Installs a clock (nullptr restores the steady clock) and returns the previous one. Stopwatches read
    // whichever clock is installed at each call, so swap clocks only while none is running.
    static IStopwatchClock* SetClock(IStopwatchClock* clock);
    static IStopwatchClock& clock();

  private:
    std::int64_t elapsed_ = 0;  // accumulated over finished runs
    std::int64_t startedAt_ = 0;
    bool running_ = false;
};

// Installs a clock for the lifetime of the scope. For tests.
class ScopedStopwatchClock {
  public:
    explicit ScopedStopwatchClock(IStopwatchClock& clock) : previous_(Stopwatch::SetClock(&clock)) {}
    ~ScopedStopwatchClock() { Stopwatch::SetClock(previous_); }
    ScopedStopwatchClock(const ScopedStopwatchClock&) = delete;
    ScopedStopwatchClock& operator=(const ScopedStopwatchClock&) = delete;

  private:
    IStopwatchClock* previous_;
};

}  // namespace engine
