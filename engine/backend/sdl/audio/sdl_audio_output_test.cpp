/*
 * Runs the audio output on SDL's dummy driver and judges it by the peak of the buffers it mixed.
 * The fixture sets up a looping source in a mixer group and a bank holding its synthesized tune.
 * Each sound check steps the player, hands the voices over and waits for the audio thread to mix
 * several buffers, so changes to the source or mixer can be heard as a zero or non-zero peak. A
 * last test asks for a driver that does not exist.
 */
#include "engine/backend/sdl/audio/sdl_audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/time/player.h"

namespace engine {
namespace {

class SdlAudioOutputTest : public ::testing::Test {
  protected:
    SdlAudioOutputTest() {
        // Never the real speakers, whatever the environment says.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        player.Step(kFrame);
        source = GameObject::Create("music")->AddComponent<AudioSource>();
        source->set_playOnAwake(false);
        source->set_clip(tune);
        source->set_loop(true);
        source->set_outputGroup("Music");
        mixer.AddGroup("Music");
        mixer.ExposeParameter("MusicVolume", "Music");
    }

    // Gets the rate the device settled on, so the five seconds of samples last as long as the
    // five-second clip.
    static std::shared_ptr<const SoundBank> Bank(int rate) {
        auto bank = std::make_shared<SoundBank>();
        SynthRecipe recipe;
        recipe.notes = {60, 64, 67};
        recipe.sustain = 0.8f;
        recipe.release = 0;
        bank->Add("tune", Synthesize(recipe, 5.0f, rate));
        return bank;
    }

    // Steps a frame, hands it over and waits for a few buffers mixed after it; the last one's peak.
    float PeakAfterAFewBuffers() {
        player.Step(kFrame);
        output.Update(&mixer);
        // Counting starts after the handover. A buffer being mixed at that moment may still hold
        // the older voices, hence the wait for three more; it gives up after about 5000 ms of 5 ms
        // delays.
        int64_t start = output.buffersMixed();
        for (int waited = 0; output.buffersMixed() < start + 3 && waited < 5000; waited += 5) SDL_Delay(5);
        EXPECT_GE(output.buffersMixed(), start + 3) << "the device stopped asking for sound";
        return output.lastPeak();
    }

    static constexpr float kFrame = 1.0f / 60;
    Player player;
    AudioMixer mixer{"MainMixer"};
    std::shared_ptr<const AudioClip> tune = AudioClip::Create("tune", 5.0f);
    AudioSource* source = nullptr;
    // Declared last and so destroyed first: the device stops before the clip, mixer and player go.
    SdlAudioOutput output;
};

TEST_F(SdlAudioOutputTest, APlayedClipSoundsUntilMutedSilencedOrStopped) {
    ASSERT_TRUE(output.Open(&Bank)) << output.error();
    EXPECT_TRUE(output.isOpen());
    EXPECT_GT(output.sampleRate(), 0);
    EXPECT_EQ(PeakAfterAFewBuffers(), 0.0f);  // nothing plays yet

    source->Play();
    EXPECT_GT(PeakAfterAFewBuffers(), 0.1f);

    source->set_mute(true);
    EXPECT_EQ(PeakAfterAFewBuffers(), 0.0f);
    source->set_mute(false);
    EXPECT_GT(PeakAfterAFewBuffers(), 0.1f);

    // The settings' music switch turns the group off.
    mixer.SetFloat("MusicVolume", -100);
    EXPECT_EQ(PeakAfterAFewBuffers(), 0.0f);
    mixer.SetFloat("MusicVolume", 0);
    EXPECT_GT(PeakAfterAFewBuffers(), 0.1f);

    source->Stop();
    EXPECT_EQ(PeakAfterAFewBuffers(), 0.0f);
    output.Close();
    EXPECT_FALSE(output.isOpen());
}

TEST_F(SdlAudioOutputTest, ALoopingClipGoesOnPastItsLength) {
    ASSERT_TRUE(output.Open(&Bank)) << output.error();
    source->Play();
    EXPECT_GT(PeakAfterAFewBuffers(), 0.1f);
    // The model is past two rounds of the 5 s clip; the speakers follow it and still sound.
    for (int i = 0; i < 12 * 60; ++i) player.Step(kFrame);
    // 12 * 60 steps of 1/60 s make 12 s of game time, which puts the 5 s clip in its third round.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(PeakAfterAFewBuffers(), 0.1f);
}

TEST_F(SdlAudioOutputTest, WithoutADeviceItSaysWhyAndStaysClosed) {
    // This has the same priority as the fixture's hint and so replaces it; the constructor sets
    // "dummy" again for the next test.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    EXPECT_FALSE(output.Open(&Bank));
    EXPECT_FALSE(output.isOpen());
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves
    // SDL's own wording open.
    EXPECT_EQ(output.error().rfind("no sound: ", 0), 0u) << output.error();
    output.Update(&mixer);  // harmless when closed
}

}  // namespace
}  // namespace engine
