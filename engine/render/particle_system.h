#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleEventKind { Play, Stop, Clear, Pause, Emit };

// One call made on a particle system, at game time `time`.
struct ParticleEvent {
    ParticleEventKind kind;
    double time;
    int count = 0;                                                                       // Emit
    ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting;  // Stop
};

// A headless particle emitter: it keeps the play state and its timing, and records the calls made on
// it; no particles are simulated.
//
// States: stopped, playing or paused. Playing, it emits for `duration` seconds (again and again when
// looping); a non-looping system stops emitting then and stays playing until its last particles have
// lived `startLifetime`. Stop ends playing at once; with StopEmitting the particles live on (IsAlive).
// Time runs in Update, by scaled time (or real time with useUnscaledTime) × simulationSpeed.
// With playOnAwake it plays whenever its object becomes active; going inactive stops and clears it
// (not recorded: no call was made).
class ParticleSystem final : public Behaviour {
  public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startLifetime = 5;
        bool playOnAwake = true;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        Color startColor{1, 1, 1, 1};
    };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }

    // withChildren: also the particle systems under this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes the live particles.
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || clock_ < aliveUntil_; }
    // Seconds into the current emission cycle.
    float time() const { return time_; }

    // The most recent calls, oldest first: a pooled system lives for the whole game, so only the last
    // kEventHistory are kept.
    static constexpr size_t kEventHistory = 64;
    const std::vector<ParticleEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForSystems(bool withChildren, F&& f);
    void PlaySelf();
    void Record(ParticleEvent e);

    MainModule main_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    double clock_ = 0;  // the system's own time, for particle lifetimes
    double aliveUntil_ = 0;
    std::vector<ParticleEvent> events_;
};

}  // namespace engine
