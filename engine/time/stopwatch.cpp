/*
 * Accumulates elapsed ticks over separate runs, reading time through one clock pointer that the
 * whole program shares. A running watch stores only its start stamp, and a read adds the open run
 * to the finished total without ending it. The pointer has no lock, and an installed clock is
 * borrowed, so it must outlive its installation.
 */
#include "engine/time/stopwatch.h"

#include <chrono>

namespace engine {

namespace {

class SteadyStopwatchClock final : public IStopwatchClock {
  public:
    std::int64_t GetTimestamp() override {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, Stopwatch::Frequency>>;
        // Converts the steady clock's own period to 100 ns ticks, dropping anything finer.
        return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

SteadyStopwatchClock g_steady;
IStopwatchClock* g_clock = &g_steady;

}  // namespace

IStopwatchClock* Stopwatch::SetClock(IStopwatchClock* clock) {
    IStopwatchClock* previous = g_clock;
    g_clock = clock ? clock : &g_steady;
    return previous;
}

IStopwatchClock& Stopwatch::clock() {
    return *g_clock;
}

std::int64_t Stopwatch::GetTimestamp() {
    return g_clock->GetTimestamp();
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch s;
    s.Start();
    return s;
}

void Stopwatch::Start() {
    // Starting a running watch keeps its first stamp, so the open run is not lost.
    if (running_) return;
    startedAt_ = GetTimestamp();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    std::int64_t run = GetTimestamp() - startedAt_;
    // A clock swapped mid-run could step backwards; elapsed time never goes negative.
    if (run > 0) elapsed_ += run;
    running_ = false;
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    elapsed_ = 0;
    startedAt_ = GetTimestamp();
    running_ = true;
}

std::int64_t Stopwatch::ElapsedTicks() const {
    if (!running_) return elapsed_;
    std::int64_t run = GetTimestamp() - startedAt_;
    return run > 0 ? elapsed_ + run : elapsed_;
}

}  // namespace engine
