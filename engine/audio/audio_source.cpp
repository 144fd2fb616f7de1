/*
 * Simulates playback without sound: each source tracks how far its clip and one-shots have run and
 * reports starts, stops and pauses to AudioOutput. Sources register with a per-Player system whose
 * AfterUpdate hook steps them all against the unscaled clock. Public calls change state at once,
 * while delayed starts, natural ends and reactions to the object's activity happen in Step.
 * Positions grow by the time since the last advance, so any code that starts or resumes a voice
 * must set that stamp too.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// The running Player's sources, stepped after Update; made with its first source.
struct AudioSystem {
    // The hook captures nothing; StepAll looks up the current Player's sources itself.
    explicit AudioSystem(Player& player) {
        player.AddHook(FramePhase::AfterUpdate, [] { AudioSource::StepAll(); });
    }
    // Not owned: the constructor adds each source and the destructor takes it out, so no dangling
    // pointer is stepped.
    std::vector<AudioSource*> sources;
};

AudioSystem* FindSystem() {
    Player* player = Player::Current();
    return player ? player->FindService<AudioSystem>() : nullptr;
}

double Now() {
    return Time::unscaledTime();
}

}  // namespace

// A source made while no Player runs is not registered, so it is never stepped and doesn't appear
// in Voices().
AudioSource::AudioSource() {
    if (Player* player = Player::Current()) player->Service<AudioSystem>().sources.push_back(this);
}

AudioSource::~AudioSource() {
    StopVoices(true);
    if (AudioSystem* system = FindSystem()) std::erase(system->sources, this);
}

// The clock is read once, so all sources advance to the same instant.
void AudioSource::StepAll() {
    AudioSystem* system = FindSystem();
    if (!system) return;
    double now = Now();
    // Stepping never adds or frees sources, so the list is stable during the walk.
    for (AudioSource* source : system->sources) source->Step(now);
}

// A paused source is skipped with its one-shots. A scheduled clip is left out, but one-shots of
// the same source are still listed.
std::vector<AudioVoice> AudioSource::Voices() {
    std::vector<AudioVoice> voices;
    AudioSystem* system = FindSystem();
    if (!system) return voices;
    for (const AudioSource* source : system->sources) {
        if (source->paused_) continue;
        auto add = [&](const AudioClip& clip, uint64_t serial, float time, float volume, bool loop) {
            voices.push_back(AudioVoice{source->GetInstanceID(), serial, clip.id(), clip.length(), time,
                                        volume, source->pitch_, loop, source->mute_, source->outputGroup_});
        };
        if (source->state_ == State::Playing)
            add(*source->clip_, source->playSerial_, source->time_, source->volume_, source->loop_);
        for (const OneShot& shot : source->oneShots_)
            add(*shot.clip, shot.serial, shot.time, shot.volume, false);
    }
    return voices;
}

// Setting the clip it already has returns early and leaves playback running. A start still waiting
// for its delay is dropped without a Stop event, since no Play was recorded for it. One-shots
// carry on.
void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (state_ != State::Stopped) {
        if (state_ == State::Playing)
            AudioOutput::Record(MakeEvent(AudioEventKind::Stop, clip_.get(), volume_, false, Now()));
        state_ = State::Stopped;
    }
    clip_ = std::move(clip);
    time_ = 0;
}

// Non-finite values are ignored and the old volume stays. One-shots already sounding keep the
// volume they started with.
void AudioSource::set_volume(float value) {
    if (std::isfinite(value)) volume_ = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::set_pitch(float value) {
    if (std::isfinite(value)) pitch_ = value;
}

// Ignored without a clip, as there is no length to clamp to.
void AudioSource::set_time(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = std::clamp(seconds, 0.0f, clip_->length());
}

bool AudioSource::isPlaying() const {
    return !paused_ && (state_ != State::Stopped || !oneShots_.empty());
}

bool AudioSource::CanPlay(const char* what) const {
    if (gameObject().activeInHierarchy()) return true;
    Log::Warning(std::string(what) + " refused: the audio source on '" + name() + "' is inactive");
    return false;
}

// Also restarts a clip that is already playing; the new serial marks it as a different voice.
// One-shots are kept.
void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    double now = Now();
    paused_ = false;
    state_ = State::Playing;
    time_ = 0;
    playSerial_ = ++serial_;
    // Resetting the stamp makes the next Step count only from here, not from whenever this source
    // last advanced.
    startAt_ = lastAdvance_ = now;
    AudioOutput::Record(MakeEvent(AudioEventKind::Play, clip_.get(), volume_, false, now));
}

// A zero, negative or non-finite delay plays at once. Otherwise only the start time is noted; the
// Play event and the new serial come from the Step that reaches it.
void AudioSource::PlayDelayed(float delaySeconds) {
    if (!std::isfinite(delaySeconds) || delaySeconds <= 0) {
        Play();
        return;
    }
    if (!clip_ || !CanPlay("PlayDelayed")) return;
    paused_ = false;
    state_ = State::Scheduled;
    time_ = 0;
    startAt_ = Now() + delaySeconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called without a clip on '" + name() + "'");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    double now = Now();
    // Fixed at the start of the shot. A negative scale gives 0 and a non-finite one counts as 1,
    // but there is no upper limit: volume 0.5 at scale 3 gives 1.5.
    float volume = volume_ * (std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f);
    AudioOutput::Record(MakeEvent(AudioEventKind::Play, clip.get(), volume, true, now));
    oneShots_.push_back(OneShot{std::move(clip), volume, 0.0f, now, ++serial_});
}

void AudioSource::Stop() {
    StopVoices(true);
}

// Events are built before the state is cleared, because they need the clip and the one-shots. A
// scheduled start gets no Stop, as its Play was never recorded.
void AudioSource::StopVoices(bool record) {
    double now = Now();
    if (record && state_ == State::Playing)
        AudioOutput::Record(MakeEvent(AudioEventKind::Stop, clip_.get(), volume_, false, now));
    if (record)
        for (const OneShot& shot : oneShots_)
            AudioOutput::Record(MakeEvent(AudioEventKind::Stop, shot.clip.get(), shot.volume, true, now));
    state_ = State::Stopped;
    time_ = 0;
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    // One event stands for the whole source. If the main clip is stopped, isPlaying() above
    // guarantees at least one one-shot, and the first one is named.
    const AudioClip* clip = state_ != State::Stopped ? clip_.get() : oneShots_.front().clip.get();
    AudioOutput::Record(MakeEvent(AudioEventKind::Pause, clip, volume_, state_ == State::Stopped, pausedAt_));
}

void AudioSource::UnPause() {
    if (!paused_) return;
    double now = Now();
    // Moves all time stamps forward by the length of the pause, so it counts neither as playback
    // nor as waiting. Paused at 10 and resumed at 13, a start due at 12 moves to 15 and still has
    // 2 seconds to go.
    double shift = now - pausedAt_;
    startAt_ += shift;
    lastAdvance_ += shift;
    for (OneShot& shot : oneShots_) shot.lastAdvance += shift;
    paused_ = false;
    const AudioClip* clip = state_ != State::Stopped ? clip_.get() : oneShots_.front().clip.get();
    AudioOutput::Record(MakeEvent(AudioEventKind::UnPause, clip, volume_, state_ == State::Stopped, now));
}

// Goes through set_clip, so a differing clip stops this source's current one. The other values
// need no clamping, having passed the other source's setters.
void AudioSource::CopySettingsFrom(const AudioSource& other) {
    if (&other == this) return;
    set_clip(other.clip_);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    mute_ = other.mute_;
    playOnAwake_ = other.playOnAwake_;
    outputGroup_ = other.outputGroup_;
}

void AudioSource::Step(double now) {
    if (!gameObject().activeInHierarchy()) {
        // Stops once, on the step that first sees the object inactive. Clearing the flag lets
        // playOnAwake fire again on the next activation.
        if (wasActive_) StopVoices(true);
        wasActive_ = false;
        return;
    }
    if (!wasActive_) {
        wasActive_ = true;
        // Skipped if code already started something before this first step, so that sound isn't
        // restarted.
        if (playOnAwake_ && clip_ && !isPlaying() && !paused_) Play();
    }
    if (paused_) return;
    // A negative pitch counts as 0: the clip stands still instead of running backwards.
    float rate = std::max(pitch_, 0.0f);

    if (state_ == State::Scheduled && now >= startAt_) {
        state_ = State::Playing;
        playSerial_ = ++serial_;
        // Counts from the planned start, not from this frame. Due at 5.00 and noticed at 5.02, the
        // clip is already 0.02 seconds in at pitch 1 when the block below advances it.
        lastAdvance_ = startAt_;
        AudioOutput::Record(MakeEvent(AudioEventKind::Play, clip_.get(), volume_, false, startAt_));
    }
    if (state_ == State::Playing) {
        time_ += static_cast<float>(now - lastAdvance_) * rate;
        lastAdvance_ = now;
        float length = clip_->length();
        if (time_ >= length) {
            if (loop_) {
                // Keeps the overshoot: a 2 second clip at 4.5 continues at 0.5. A zero length is
                // handled apart because fmod by 0 gives NaN. Looping round records no event and
                // keeps the serial.
                time_ = length > 0 ? std::fmod(time_, length) : 0.0f;
            } else {
                // Stamp the end when the clip actually ran out, not when this frame noticed.
                double endedAt = rate > 0 ? now - (time_ - length) / rate : now;
                // With length 1, pitch 2 and position 1.1 at time 10, the overshoot of 0.1 took
                // 0.05 seconds, so the end is stamped 9.95. At rate 0 only a clip already at its
                // end gets here, and the current time is used to avoid dividing by 0.
                AudioEvent e = MakeEvent(AudioEventKind::Stop, clip_.get(), volume_, false, endedAt);
                e.ended = true;
                AudioOutput::Record(std::move(e));
                state_ = State::Stopped;
                time_ = 0;
            }
        }
    }
    // The index moves on only when a shot is kept; erasing one shifts the next into the same slot.
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& shot = oneShots_[i];
        shot.time += static_cast<float>(now - shot.lastAdvance) * rate;
        shot.lastAdvance = now;
        float length = shot.clip->length();
        if (shot.time < length) {
            ++i;
            continue;
        }
        double endedAt = rate > 0 ? now - (shot.time - length) / rate : now;
        AudioEvent e = MakeEvent(AudioEventKind::Stop, shot.clip.get(), shot.volume, true, endedAt);
        e.ended = true;
        AudioOutput::Record(std::move(e));
        // Must come last, since `shot` refers into the vector and the event above reads it.
        oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Volume is passed in because a one-shot has its own; pitch, mute and group are the source's
// values at the moment of the event. A one-shot is reported as not looping even if the source
// loops.
AudioEvent AudioSource::MakeEvent(AudioEventKind kind, const AudioClip* clip, float volume, bool oneShot,
                                  double at) const {
    AudioEvent e;
    e.kind = kind;
    e.clip = clip ? clip->id() : std::string();
    e.source = name();
    e.sourceId = GetInstanceID();
    e.volume = volume;
    e.pitch = pitch_;
    e.loop = oneShot ? false : loop_;
    e.mute = mute_;
    e.oneShot = oneShot;
    e.group = outputGroup_;
    e.time = at;
    return e;
}

}  // namespace engine
