/*
 * Keeps two times for each system: time_, the position in the emission cycle, and clock_, which
 * ages particles. No particle is stored; the latest moment one could still live is aliveUntil_,
 * and IsAlive compares clock_ with it. The public calls change this state and record an event,
 * while Update advances both times and ends emission and play.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

namespace engine {

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) f(*child);
}

void ParticleSystem::Record(ParticleEvent e) {
    if (events_.size() >= kEventHistory) events_.erase(events_.begin());
    events_.push_back(e);
}

void ParticleSystem::PlaySelf() {
    // Playing on an inactive object does nothing, as nothing could be seen.
    if (!gameObject().activeInHierarchy()) return;
    // A paused system passes this test and skips the reset below, so it resumes with its old time_
    // and emitting_.
    if (state_ == State::Playing) return;
    if (state_ == State::Stopped) {
        time_ = 0;
        emitting_ = true;
    }
    state_ = State::Playing;
    Record({ParticleEventKind::Play, Time::time()});
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) {
        if (s.state_ == State::Stopped && !s.IsAlive()) return;
        // This reads state_ and emitting_, so it must run before they are reset below. Stopped at
        // clock_ 2 with a startLifetime of 5, the particles last until 7. If emission had already
        // ended, the earlier aliveUntil_ stands.
        if (s.emitting_ && s.state_ != State::Stopped) s.aliveUntil_ = s.clock_ + s.main_.startLifetime;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.aliveUntil_ = s.clock_;
        s.state_ = State::Stopped;
        s.emitting_ = false;
        s.time_ = 0;
        s.Record({ParticleEventKind::Stop, Time::time(), 0, behavior});
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        if (s.state_ != State::Playing) return;
        s.state_ = State::Paused;
        s.Record({ParticleEventKind::Pause, Time::time()});
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.aliveUntil_ = s.clock_;
        s.Record({ParticleEventKind::Clear, Time::time()});
    });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Taking the maximum means a burst can extend the time particles live but never shorten it.
    // The play state is left alone, so a stopped system can be alive without playing.
    aliveUntil_ = std::max(aliveUntil_, clock_ + main_.startLifetime);
    Record({ParticleEventKind::Emit, Time::time(), count});
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    emitting_ = false;
    time_ = 0;
    aliveUntil_ = clock_;
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    double dt = (main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) *
                std::max(0.0f, main_.simulationSpeed);
    // The clock also runs while stopped, so particles left by Stop still age. A paused system has
    // returned above, which freezes them.
    clock_ += dt;
    if (state_ != State::Playing) return;
    time_ += static_cast<float>(dt);
    if (emitting_ && time_ >= main_.duration) {
        if (main_.loop && main_.duration > 0) {
            // The remainder carries over, so a duration of 5 and a time_ of 5.5 continue at 0.5. A
            // zero duration takes the other branch even when looping, which keeps zero out of
            // fmod.
            time_ = std::fmod(time_, main_.duration);
        } else {
            // Emission ended part-way through this step; the last particles live on from then.
            double overshoot = time_ - main_.duration;
            emitting_ = false;
            time_ = main_.duration;
            // With duration 1 and startLifetime 0.5, a step that ends at 1.25 has an overshoot of
            // 0.25, so the particles last until 1.5 rather than 1.75.
            aliveUntil_ = std::max(aliveUntil_, clock_ - overshoot + main_.startLifetime);
        }
    }
    if (!emitting_ && clock_ >= aliveUntil_) {
        state_ = State::Stopped;
        time_ = 0;
    }
}

}  // namespace engine
