#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kRate = 8000;

// Sign changes, counting a run of zeros as no change.
int ZeroCrossings(const std::vector<float>& samples, size_t begin, size_t end) {
    int crossings = 0;
    float last = 0;
    for (size_t i = begin; i < end; ++i) {
        if (samples[i] == 0) continue;
        if (last != 0 && (samples[i] > 0) != (last > 0)) ++crossings;
        last = samples[i];
    }
    return crossings;
}

float Peak(const std::vector<float>& samples, size_t begin, size_t end) {
    float peak = 0;
    for (size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

TEST(SoundSynth, ASingleToneLastsTheClipAndHasItsFrequency) {
    struct Case {
        SynthWave wave;
        float frequency;
    };
    for (Case c : {Case{SynthWave::Sine, 440}, Case{SynthWave::Square, 250}, Case{SynthWave::Triangle, 660},
                   Case{SynthWave::Saw, 100}}) {
        SynthRecipe recipe;
        recipe.wave = c.wave;
        recipe.frequency = c.frequency;
        SynthSound sound = Synthesize(recipe, 0.5f, kRate);
        ASSERT_EQ(sound.samples.size(), 4000u);
        EXPECT_FALSE(sound.repeats);
        // Two sign changes a period: 0.5 s holds frequency / 2 periods.
        EXPECT_NEAR(ZeroCrossings(sound.samples, 0, sound.samples.size()), c.frequency, 2) << c.frequency;
        EXPECT_LE(Peak(sound.samples, 0, sound.samples.size()), 1.0f);
    }
}

TEST(SoundSynth, ASlideEndsAtItsFrequency) {
    SynthRecipe recipe;
    recipe.frequency = 800;
    recipe.slide = 200;
    SynthSound sound = Synthesize(recipe, 1.0f, kRate);
    // The first and last tenth: about 780 Hz and 220 Hz.
    EXPECT_NEAR(ZeroCrossings(sound.samples, 0, 800) * 5, 780, 20);
    EXPECT_NEAR(ZeroCrossings(sound.samples, 7200, 8000) * 5, 220, 20);
}

TEST(SoundSynth, TheEnvelopeRisesDecaysToSustainAndFadesOut) {
    SynthRecipe recipe;
    recipe.wave = SynthWave::Square;  // level equals the envelope at every sample
    recipe.frequency = 100;
    recipe.volume = 0.8f;
    recipe.attack = 0.1f;
    recipe.decay = 0.1f;
    recipe.sustain = 0.5f;
    recipe.release = 0.2f;
    SynthSound sound = Synthesize(recipe, 1.0f, kRate);
    auto level = [&](double seconds) {
        return std::abs(sound.samples[static_cast<size_t>(seconds * kRate)]);
    };
    EXPECT_NEAR(level(0.0), 0.0f, 1e-6);
    EXPECT_NEAR(level(0.05), 0.4f, 1e-3);  // half way up
    EXPECT_NEAR(level(0.1), 0.8f, 1e-3);   // the peak
    EXPECT_NEAR(level(0.15), 0.6f, 1e-3);  // half way down to sustain
    EXPECT_NEAR(level(0.5), 0.4f, 1e-3);   // sustain times volume
    EXPECT_NEAR(level(0.9), 0.2f, 1e-3);   // half way out
    EXPECT_LT(std::abs(sound.samples.back()), 0.01f);
}

TEST(SoundSynth, NoiseIsTheSameForASeedAndDiffersBetweenSeeds) {
    SynthRecipe recipe;
    recipe.noise = 1;
    SynthSound a = Synthesize(recipe, 0.2f, kRate);
    SynthSound again = Synthesize(recipe, 0.2f, kRate);
    recipe.seed = 2;
    SynthSound other = Synthesize(recipe, 0.2f, kRate);
    EXPECT_EQ(a.samples, again.samples);
    EXPECT_NE(a.samples, other.samples);
    // Noise, not a tone: far more sign changes than any 440 Hz tone would give.
    EXPECT_GT(ZeroCrossings(a.samples, 0, a.samples.size()), 400);
    EXPECT_GT(Peak(a.samples, 0, a.samples.size()), 0.5f);
}

TEST(SoundSynth, ATuneIsOnePassOfItsNotesThatRepeatsOverALongerClip) {
    SynthRecipe recipe;
    recipe.notes = {69, std::nullopt, 81};  // A4, a rest, A5
    recipe.noteLength = 0.5f;
    recipe.release = 0;
    SynthSound sound = Synthesize(recipe, 10.0f, kRate);
    ASSERT_EQ(sound.samples.size(), 3u * 4000u);
    EXPECT_TRUE(sound.repeats);
    EXPECT_NEAR(ZeroCrossings(sound.samples, 0, 4000), 440, 2);
    EXPECT_EQ(Peak(sound.samples, 4000, 8000), 0.0f);
    EXPECT_NEAR(ZeroCrossings(sound.samples, 8000, 12000), 880, 2);
    // Past the pass the clip plays it again; a one-time sound is silent past its end.
    EXPECT_FLOAT_EQ(sound.At(0.1 + 1.5), sound.At(0.1));
    // A clip shorter than the tune is cut, not repeated.
    SynthSound cut = Synthesize(recipe, 0.75f, kRate);
    EXPECT_EQ(cut.samples.size(), 6000u);
    EXPECT_FALSE(cut.repeats);
    EXPECT_EQ(cut.At(0.8), 0.0f);
}

TEST(SoundSynth, NotesFollowTheEqualTemperedScale) {
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
    EXPECT_FLOAT_EQ(NoteFrequency(57), 220.0f);
    EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
}

TEST(SoundSynth, NothingToMakeGivesAnEmptySound) {
    EXPECT_TRUE(Synthesize(SynthRecipe{}, 0, kRate).samples.empty());
    EXPECT_TRUE(Synthesize(SynthRecipe{}, 1, 0).samples.empty());
    EXPECT_EQ(SynthSound{}.At(0.5), 0.0f);
}

}  // namespace
}  // namespace engine
