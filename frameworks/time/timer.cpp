/*
 * Runs a timer as a per-frame participant: starting registers it, and each update recomputes
 * progress from the chosen clock until it reaches 1, which finishes and unregisters it. The
 * setters keep start, end and duration consistent with each other. They only refresh the timings,
 * so a running timer pushed past its end raises Done on its next update.
 */
#include "frameworks/time/timer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/time/time.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin::TimeManagement {

Timer::Timer(float duration, bool realtime, bool startAutomatically) : realtime(realtime) {
    SetDuration(duration);
    if (startAutomatically) Start();
}

float Timer::Now() const {
    return static_cast<float>(realtime ? engine::Time::unscaledTime() : engine::Time::time());
}

void Timer::Start() {
    startTime = Now();
    endTime = startTime + duration;
    EnableUpdates(this);
    status = TimerStatus::InProgress;
    Started.Invoke(this);
    // Replaces the progress of 1 left by an earlier run, which would otherwise complete a restart
    // at once.
    UpdateTimings();
    if (progress >= 1) Complete();
}

void Timer::Stop() {
    DisableUpdates(this);
    status = TimerStatus::Stopped;
    Stopped.Invoke(this);
}

void Timer::Complete() {
    status = TimerStatus::Stopped;
    // Comes before Done, so that a handler's Start is not undone by a late removal.
    DisableUpdates(this);
    Done.Invoke(this);
}

void Timer::OnUpdate() {
    UpdateTimings();
    if (progress >= 1) Complete();
}

void Timer::UpdateTimings() {
    if (startTime < 0) return;  // not started
    if (duration <= 0) {
        // Nothing to wait for; also keeps the division below away from zero.
        timeLeft = 0;
        progress = 1;
        return;
    }
    // Started at 0.25 for 1 second, at 0.75 it has 0.5 left and progress 0.5.
    timeLeft = std::clamp(endTime - Now(), 0.0f, duration);
    progress = 1 - timeLeft / duration;
}

void Timer::SetDuration(float value) {
    if (value < 0) throw std::invalid_argument("Timer duration cannot be negative");
    duration = value;
    endTime = startTime + value;
    UpdateTimings();
}

void Timer::SetStartTime(float value) {
    startTime = value;
    duration = endTime - value;
    UpdateTimings();
}

void Timer::SetEndTime(float value) {
    endTime = value;
    // May turn negative, which UpdateTimings treats as finished.
    duration = value - startTime;
    UpdateTimings();
}

}  // namespace Tovarin::TimeManagement
