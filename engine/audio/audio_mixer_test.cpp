/*
 * Checks AudioMixer on a small tree, Music and SFX under Master with one parameter each. The tests
 * cover reading back what was set, refused calls that must leave values alone, and gains combined
 * along the parent chain.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Returns a fresh mixer, so changes in one test don't reach another. The setup calls report
// failure by returning false, hence the checks here.
AudioMixer Standard() {
    AudioMixer mixer("Main");
    EXPECT_TRUE(mixer.AddGroup("Music"));
    EXPECT_TRUE(mixer.AddGroup("SFX"));
    EXPECT_TRUE(mixer.ExposeParameter("MasterVolume", "Master"));
    EXPECT_TRUE(mixer.ExposeParameter("MusicVolume", "Music"));
    EXPECT_TRUE(mixer.ExposeParameter("SFXVolume", "SFX"));
    return mixer;
}

TEST(AudioMixer, ExposedParametersRoundTrip) {
    AudioMixer mixer = Standard();
    // -100 lies below kSilenceDb and must still read back as -100, not clamped to the threshold.
    for (float db : {0.0f, -100.0f, -12.5f, 6.0f}) {
        ASSERT_TRUE(mixer.SetFloat("SFXVolume", db));
        // An unlikely start value shows that GetFloat really wrote the result.
        float read = 1234;
        ASSERT_TRUE(mixer.GetFloat("SFXVolume", read));
        EXPECT_EQ(read, db);
        EXPECT_EQ(mixer.GroupVolumeDb("SFX"), db);
    }
    float music = 1234;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", music));
    EXPECT_EQ(music, 0.0f);
}

TEST(AudioMixer, UnknownParametersAndBadValuesChangeNothing) {
    AudioMixer mixer = Standard();
    float value = 7;
    EXPECT_FALSE(mixer.SetFloat("Volume", -10));
    EXPECT_FALSE(mixer.GetFloat("Volume", value));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0);

    // Refusals in turn: a taken group name, an unknown parent, a taken parameter name, and a group
    // that was never created because the call above failed.
    EXPECT_FALSE(mixer.AddGroup("SFX"));
    EXPECT_FALSE(mixer.AddGroup("Voices", "Nowhere"));
    EXPECT_FALSE(mixer.ExposeParameter("SFXVolume", "Music"));
    EXPECT_FALSE(mixer.ExposeParameter("VoiceVolume", "Voices"));
}

TEST(AudioMixer, GainFollowsTheGroupAndItsParents) {
    AudioMixer mixer = Standard();
    EXPECT_FLOAT_EQ(mixer.EffectiveGain("SFX"), 1.0f);
    mixer.SetFloat("MasterVolume", -20);
    // 20 * log10(0.5) is about -6.02 dB, which halves the signal; with Master's -20 dB (0.1) the
    // result is 0.05.
    mixer.SetFloat("MusicVolume", 20 * std::log10(0.5f));
    EXPECT_NEAR(mixer.EffectiveGain("Music"), 0.05f, 1e-6);
    EXPECT_NEAR(mixer.EffectiveGain("SFX"), 0.1f, 1e-6);
    mixer.SetFloat("SFXVolume", -100);
    // An exact zero is expected: summing -100 and -20 dB would instead give 0.000001.
    EXPECT_EQ(mixer.EffectiveGain("SFX"), 0.0f);
    EXPECT_EQ(mixer.EffectiveGain("Elsewhere"), 0.0f);
}

}  // namespace
}  // namespace engine
