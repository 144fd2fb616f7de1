#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"

namespace engine {

// One voice sounding now, as the speakers need it: which clip, how far in, how loud and fast.
struct AudioVoice {
    InstanceId sourceId = 0;
    uint64_t serial = 0;  // new for every start, so a replay is a new voice
    std::string clip;
    float length = 0;  // of the clip, seconds
    float time = 0;    // seconds into the clip
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    std::string group;
};

// Plays clips into the null output. Sound runs on the real clock (pitch-scaled), so it goes on while
// the game is paused: every source advances once per frame after Update, by unscaled time.
//
// `playOnAwake` starts the clip in the audio step of the frame the object is first active, and again
// each time it becomes active after being inactive. An object going inactive stops its sounds.
// `isPlaying` is true from Play/PlayDelayed (also while a delayed start waits) or while a one-shot
// sounds, false while paused and once a non-looping clip has run its length / pitch.
class AudioSource final : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source is playing.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void set_volume(float value);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float value);  // time runs at max(pitch, 0)
    bool loop() const { return loop_; }
    void set_loop(bool value) { loop_ = value; }
    bool mute() const { return mute_; }
    void set_mute(bool value) { mute_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    // Name of the mixer group the source plays into; empty for the default output.
    const std::string& outputGroup() const { return outputGroup_; }
    void set_outputGroup(std::string group) { outputGroup_ = std::move(group); }

    // Seconds into the clip.
    float time() const { return time_; }
    void set_time(float seconds);
    bool isPlaying() const;

    // Starts the clip from the beginning (nothing without a clip; refused while the object is inactive).
    void Play();
    // Starts after `delaySeconds` of real time.
    void PlayDelayed(float delaySeconds);
    // Plays `clip` once over whatever the source plays, at volume × volumeScale; leaves `clip()` alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // Takes another source's settings (not its playback), as a pooled copy of a template source does.
    void CopySettingsFrom(const AudioSource& other);

    // Advances every source to the current real time. The running Player calls this after Update.
    static void StepAll();
    // Every voice of the running Player's sources that sounds now (not paused, not waiting for a delayed
    // start); the main clip before the one-shots of each source.
    static std::vector<AudioVoice> Voices();

  private:
    enum class State { Stopped, Scheduled, Playing };
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float time;
        double lastAdvance;
        uint64_t serial;
    };

    void Step(double now);
    bool CanPlay(const char* what) const;
    void StopVoices(bool record);
    AudioEvent MakeEvent(AudioEventKind kind, const AudioClip* clip, float volume, bool oneShot,
                         double at) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    std::string outputGroup_;

    State state_ = State::Stopped;
    float time_ = 0;
    double startAt_ = 0;
    double lastAdvance_ = 0;
    bool paused_ = false;
    double pausedAt_ = 0;
    std::vector<OneShot> oneShots_;
    bool wasActive_ = false;
    uint64_t serial_ = 0;      // of the latest start of the clip or a one-shot
    uint64_t playSerial_ = 0;  // of the clip's current start
};

}  // namespace engine
