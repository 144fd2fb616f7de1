#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"

namespace Tovarin::TimeManagement {

// Counts a duration on the scaled clock (or the real one) and reports its start, its natural end (Done)
// and an early stop (Stopped). It starts on its first frame, or at once when constructed to.
class Timer : public EngineComponentOf<engine::Behaviour, IUpdatable> {
  public:
    enum class TimerStatus { None = 0, InProgress = 1, Stopped = 2 };

    Timer() = default;
    // A negative duration throws std::invalid_argument.
    Timer(float duration, bool realtime, bool startAutomatically);

    TimerStatus Status() const { return status; }
    engine::Event<Timer*> Started;
    engine::Event<Timer*> Done;
    engine::Event<Timer*> Stopped;

    // Starts (or restarts) counting from now; also the engine's first-frame call. A duration of 0 or
    // less completes at once.
    void Start() override;
    // Ends early: raises Stopped.
    void Stop();
    // Ends as finished: raises Done. Handlers see the timer already stopped and may restart it.
    void Complete();
    void OnUpdate() override;

    float Duration() const { return duration; }
    void SetDuration(float value);
    float StartTime() const { return startTime; }
    void SetStartTime(float value);
    float EndTime() const { return endTime; }
    void SetEndTime(float value);
    float Progress() const { return progress; }
    float TimeLeft() const { return timeLeft; }
    bool Realtime() const { return realtime; }

  private:
    float Now() const;
    void UpdateTimings();

    TimerStatus status = TimerStatus::None;
    float startTime = -1;
    float duration = 0;
    float endTime = 0;
    float progress = 0;
    float timeLeft = 0;
    bool realtime = false;
};

}  // namespace Tovarin::TimeManagement
