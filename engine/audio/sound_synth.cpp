/*
 * Computes the samples of a clip from a recipe and reads them back at a given time. Synthesize
 * sizes the buffer and has Tone fill it, once for a single tone or once per sounding note; Tone
 * blends Wave with Noise and scales the result by Envelope. One Noise object serves the whole
 * call, so its sequence runs on from note to note and equal recipes give equal samples.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Period-1 wave at `phase` cycles.
double Wave(SynthWave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(kTwoPi * p);
        case SynthWave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case SynthWave::Triangle:
            // Runs from -1 at p = 0 up to 1 at p = 0.5 and back down, passing 0 at 0.25 and 0.75.
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case SynthWave::Saw:
            return 2.0 * p - 1.0;
    }
    return 0;
}

// Gain at `t` seconds into a note of `length` seconds.
double Envelope(const SynthRecipe& r, double t, double length) {
    double gain;
    // A zero attack or decay makes its branch unreachable, so neither division meets a zero.
    if (t < r.attack)
        gain = t / r.attack;
    else if (t < r.attack + r.decay)
        gain = 1.0 - (1.0 - r.sustain) * (t - r.attack) / r.decay;
    else
        gain = r.sustain;
    if (r.release > 0 && t > length - r.release) gain *= std::max(0.0, (length - t) / r.release);
    return gain;
}

// xorshift32: a fixed sequence per seed, independent of the standard library.
class Noise {
  public:
    // A zero state would stay zero through all the shifts, so seed 0 gets a fixed nonzero state.
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    uint32_t state_;
};

// One tone of `frames` samples from `start` Hz to `end` Hz into `out`, with the recipe's noise and envelope.
void Tone(const SynthRecipe& r, double start, double end, size_t frames, int rate, Noise& noise, float* out) {
    double length = static_cast<double>(frames) / rate;
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        double frequency = start + (end - start) * (length > 0 ? t / length : 0);
        double tone = Wave(r.wave, phase);
        // Phase is summed step by step, not computed as frequency times t, so a slide changes
        // pitch without jumps in the wave.
        phase += frequency / rate;
        double value = (1.0 - r.noise) * tone + r.noise * noise.Next();
        out[i] = static_cast<float>(value * Envelope(r, t, length) * r.volume);
    }
}

}  // namespace

float SynthSound::At(double seconds) const {
    // The negated comparison also turns away NaN, which would otherwise reach the index cast.
    if (samples.empty() || sampleRate <= 0 || !(seconds >= 0)) return 0;
    double position = seconds * sampleRate;
    double size = static_cast<double>(samples.size());
    if (repeats)
        position = std::fmod(position, size);
    else if (position >= size)
        return 0;
    size_t index = static_cast<size_t>(position);
    double fraction = position - static_cast<double>(index);
    // The last sample blends into the first when the pattern repeats, and into silence when it
    // does not.
    float next = index + 1 < samples.size() ? samples[index + 1] : (repeats ? samples[0] : 0.0f);
    return static_cast<float>(samples[index] + (next - samples[index]) * fraction);
}

float NoteFrequency(int note) {
    return static_cast<float>(440.0 * std::pow(2.0, (note - 69) / 12.0));
}

SynthSound Synthesize(const SynthRecipe& recipe, float length, int sampleRate) {
    SynthSound sound;
    sound.sampleRate = sampleRate;
    if (!(length > 0) || sampleRate <= 0) return sound;
    Noise noise(recipe.seed);

    if (recipe.notes.empty()) {
        size_t frames = static_cast<size_t>(std::lround(static_cast<double>(length) * sampleRate));
        sound.samples.resize(frames);
        double end = recipe.slide > 0 ? recipe.slide : recipe.frequency;
        Tone(recipe, recipe.frequency, end, frames, sampleRate, noise, sound.samples.data());
        return sound;
    }
    size_t noteFrames = std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.noteLength * sampleRate)));
    size_t passFrames = noteFrames * recipe.notes.size();
    size_t clipFrames = static_cast<size_t>(std::lround(static_cast<double>(length) * sampleRate));
    // At 8000 Hz, three 0.5 s notes make a pass of 12000 frames: a 10 s clip repeats it, while a
    // 0.75 s clip keeps 6000 frames and does not.
    sound.repeats = passFrames < clipFrames;
    sound.samples.assign(std::min(passFrames, clipFrames), 0.0f);
    for (size_t n = 0; n < recipe.notes.size(); ++n) {
        size_t begin = n * noteFrames;
        if (begin >= sound.samples.size()) break;
        if (!recipe.notes[n]) continue;  // a rest
        double start = NoteFrequency(*recipe.notes[n]);
        // A note cut by the clip's end gets the shorter length, so its release still fades out at
        // the cut.
        size_t frames = std::min(noteFrames, sound.samples.size() - begin);
        Tone(recipe, start, start, frames, sampleRate, noise, sound.samples.data() + begin);
    }
    return sound;
}

}  // namespace engine
