/*
 * Feeds hand-made voices to a VoiceMixer and checks single samples of the buffers it returns. The
 * bank's flat clip shows the gain of a voice and its ramp clip shows the play position, so one
 * sample is enough to tell what the mixer did. At 1000 Hz a frame is 1 ms, which lets frame
 * numbers be read as milliseconds at pitch 1.
 */
#include "engine/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kRate = 1000;

// A bank with one clip "dc" whose every sample is 0.5, so a mixed sample reads as its gain.
std::shared_ptr<const SoundBank> Bank() {
    auto bank = std::make_shared<SoundBank>();
    SynthSound flat;
    flat.sampleRate = kRate;
    flat.samples.assign(1000, 0.5f);
    bank->Add("dc", flat);
    SynthSound ramp;  // sample i is i / 1000: the value shows the play position
    ramp.sampleRate = kRate;
    for (int i = 0; i < 1000; ++i) ramp.samples.push_back(static_cast<float>(i) / 1000.0f);
    bank->Add("ramp", ramp);
    return bank;
}

// Source id and serial are fixed, so two voices made here are the same voice to the mixer until a
// test changes a serial.
AudioVoice Voice(const std::string& clip, float time = 0) {
    AudioVoice voice;
    voice.sourceId = 7;
    voice.serial = 1;
    voice.clip = clip;
    voice.length = 1;
    voice.time = time;
    return voice;
}

std::vector<float> Mix(VoiceMixer& mixer, int frames) {
    // The buffer starts at 9, out of the mixer's range, so samples left unwritten would show.
    std::vector<float> out(static_cast<size_t>(frames), 9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(VoiceMixer, GainIsVolumeTimesGroupAndMuteSilences) {
    AudioMixer groups;
    groups.AddGroup("SFX");
    groups.ExposeParameter("SFXVolume", "SFX");
    struct Case {
        float volume;
        bool mute;
        std::string group;
        float groupDb;
        float expected;  // of the 0.5 clip
    };
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which makes 0.25 of the flat clip. A
    // group the mixer does not know is expected to be silent.
    for (const Case& c : {Case{1, false, "", 0, 0.5f}, Case{0.5f, false, "", 0, 0.25f},
                          Case{1, true, "", 0, 0}, Case{1, false, "SFX", -100, 0},
                          Case{1, false, "SFX", -6.0206f, 0.25f}, Case{1, false, "Unknown", 0, 0}}) {
        groups.SetFloat("SFXVolume", c.groupDb);
        // A new mixer per case starts at the case's gain; a reused one would still be ramping from
        // the previous case at frame 5.
        VoiceMixer mixer(Bank(), kRate);
        AudioVoice voice = Voice("dc");
        voice.volume = c.volume;
        voice.mute = c.mute;
        voice.group = c.group;
        mixer.Set({voice}, &groups);
        EXPECT_NEAR(Mix(mixer, 10)[5], c.expected, 1e-4) << c.group << " " << c.volume << " " << c.mute;
    }
}

TEST(VoiceMixer, VoicesAddAndTheSumIsClamped) {
    VoiceMixer mixer(Bank(), kRate);
    AudioVoice a = Voice("dc");
    AudioVoice b = Voice("dc");
    // With the same serial both voices would share one play position and gain in the mixer.
    b.serial = 2;
    mixer.Set({a, b}, nullptr);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[3], 1.0f);
    AudioVoice c = Voice("dc");
    c.serial = 3;
    mixer.Set({a, b, c}, nullptr);
    EXPECT_FLOAT_EQ(Mix(mixer, 4)[3], 1.0f);  // 1.5 clamped
}

TEST(VoiceMixer, PlaysOnBetweenHandOversAndFollowsPitch) {
    VoiceMixer mixer(Bank(), kRate);
    AudioVoice voice = Voice("ramp", 0.1f);
    // Pitch 2 moves 0.002 s per frame, so 50 frames take the position from 0.1 to 0.2.
    voice.pitch = 2;
    mixer.Set({voice}, nullptr);
    std::vector<float> first = Mix(mixer, 50);
    EXPECT_NEAR(first[0], 0.1f, 1e-4);
    EXPECT_NEAR(first[49], 0.1f + 49 * 0.002f, 1e-4);
    // No new hand-over: the next buffer goes on where this one ended.
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.2f, 1e-4);
}

TEST(VoiceMixer, ANewStartOrADriftFollowsTheModelAndASmallLagDoesNot) {
    VoiceMixer mixer(Bank(), kRate);
    mixer.Set({Voice("ramp", 0)}, nullptr);
    Mix(mixer, 100);                             // the mixer is at 0.1 s
    mixer.Set({Voice("ramp", 0.05f)}, nullptr);  // a frame behind: keep playing smoothly
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.1f, 1e-4);
    mixer.Set({Voice("ramp", 0.6f)}, nullptr);  // far off: jump
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.6f, 1e-4);
    AudioVoice replay = Voice("ramp", 0.0f);  // the same source started again
    replay.serial = 2;
    mixer.Set({replay}, nullptr);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.0f, 1e-4);
}

TEST(VoiceMixer, LoopingWrapsAndAOneTimeClipEnds) {
    for (bool loop : {true, false}) {
        VoiceMixer mixer(Bank(), kRate);
        AudioVoice voice = Voice("ramp", 0.9f);
        voice.loop = loop;
        mixer.Set({voice}, nullptr);
        // Frame 100 reaches the 1 s end. Frame 150 would be at 1.05 s, which wraps to 0.05 in a
        // loop and is silence otherwise.
        std::vector<float> out = Mix(mixer, 200);
        EXPECT_NEAR(out[50], 0.95f, 1e-4);
        EXPECT_NEAR(out[150], loop ? 0.05f : 0.0f, 1e-4) << loop;
    }
}

TEST(VoiceMixer, WhatTheModelNoLongerPlaysFallsSilent) {
    VoiceMixer mixer(Bank(), kRate);
    AudioVoice unknown = Voice("not-in-bank");
    unknown.serial = 5;
    mixer.Set({Voice("dc"), unknown}, nullptr);
    EXPECT_FLOAT_EQ(Mix(mixer, 8)[7], 0.5f);
    // An empty list is still a hand-over and drops the voice, whereas making no call would let it
    // play on.
    mixer.Set({}, nullptr);
    std::vector<float> out = Mix(mixer, 8);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
}

TEST(VoiceMixer, AGainChangeRampsOverOneBuffer) {
    VoiceMixer mixer(Bank(), kRate);
    mixer.Set({Voice("dc")}, nullptr);
    Mix(mixer, 10);
    // The time matches the 10 frames already mixed, so the voice keeps its place and its gain
    // ramps from 1 to 0. Frame 4 is at gain 0.5, which gives 0.25 of the flat clip.
    AudioVoice quiet = Voice("dc", 0.01f);
    quiet.volume = 0;
    mixer.Set({quiet}, nullptr);
    std::vector<float> out = Mix(mixer, 10);
    EXPECT_NEAR(out[4], 0.25f, 1e-4);
    EXPECT_NEAR(out[9], 0.0f, 1e-4);
}

}  // namespace
}  // namespace engine
