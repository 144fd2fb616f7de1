#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_synth.h"

namespace engine {

// Turns the voices the sources play into samples for a speaker. The main thread hands over what sounds
// now once a frame (Set); the audio thread mixes buffers from the latest hand-over (Mix), keeping its own
// play positions so sound runs smoothly between frames, and follows the model again when a voice starts,
// ends, or drifts from where the model says it is.
class VoiceMixer {
  public:
    // Play positions further than this from the model's are moved to it.
    static constexpr double kDriftSeconds = 0.25;

    VoiceMixer(std::shared_ptr<const SoundBank> bank, int sampleRate);

    int sampleRate() const { return sampleRate_; }

    // Main thread. Gain of a voice: its volume, 0 when muted, times its group's gain in `mixer` (1 for the
    // default output or without a mixer). Voices of clips the bank lacks are silent.
    void Set(const std::vector<AudioVoice>& voices, const AudioMixer* mixer);

    // Audio thread: `frames` mono samples into `out` (overwritten), clamped to -1..1.
    void Mix(float* out, int frames);

  private:
    using Key = std::pair<InstanceId, uint64_t>;
    struct Target {
        Key key;
        const SynthSound* sound;
        double time;
        float length;
        float gain;
        float pitch;
        bool loop;
    };
    struct Playing {
        double time;  // seconds into the clip
        float gain;   // where the last buffer ended, so changes ramp instead of clicking
    };

    std::shared_ptr<const SoundBank> bank_;
    int sampleRate_;

    std::mutex mutex_;
    std::vector<Target> pending_;  // guarded by mutex_
    bool hasPending_ = false;      // guarded by mutex_

    // Audio thread only.
    std::vector<Target> targets_;
    std::map<Key, Playing> playing_;
};

}  // namespace engine
