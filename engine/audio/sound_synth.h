#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SynthWave { Sine, Square, Triangle, Saw };

// How a clip without recorded sound is made: a tone (or a tune of notes) mixed with seeded noise under an
// attack-decay-sustain-release envelope. Plain data, checked by whoever reads it.
struct SynthRecipe {
    SynthWave wave = SynthWave::Sine;
    float frequency = 440;  // Hz at the start
    float slide = 0;        // Hz at the end of a single tone; 0 keeps the frequency
    float noise = 0;        // 0 pure tone .. 1 pure noise
    float volume = 1;       // 0..1
    uint32_t seed = 1;      // of the noise
    // Seconds, except sustain (a level 0..1). Release fades the end of each note.
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
    // A tune instead of one tone (frequency and slide unused): MIDI note numbers (nullopt rests), each
    // noteLength seconds, repeated over the clip's length.
    std::vector<std::optional<int>> notes;
    float noteLength = 0.25f;
};

// Mono samples in -1..1. A repeating sound is one pattern that plays again and again over the clip.
struct SynthSound {
    int sampleRate = 0;
    std::vector<float> samples;
    bool repeats = false;

    // The sample at `seconds` into the clip (linear between samples); 0 past the end of a one-time sound.
    float At(double seconds) const;
};

// Frequency of a MIDI note number (69 is A at 440 Hz).
float NoteFrequency(int note);

// The sound of `recipe` for a clip of `length` seconds: the whole clip, or for a tune one pass of its notes
// when that is shorter. The same recipe always gives the same samples.
SynthSound Synthesize(const SynthRecipe& recipe, float length, int sampleRate);

// The made sounds of every clip by id; shared read-only by the audio thread once built.
class SoundBank {
  public:
    void Add(const std::string& clip, SynthSound sound) { sounds_[clip] = std::move(sound); }
    const SynthSound* Find(const std::string& clip) const {
        auto found = sounds_.find(clip);
        return found == sounds_.end() ? nullptr : &found->second;
    }
    size_t size() const { return sounds_.size(); }

  private:
    std::map<std::string, SynthSound> sounds_;
};

}  // namespace engine
