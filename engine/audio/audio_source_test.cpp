/*
 * Drives one audio source through a Player that advances in fixed frames, then checks the events
 * recorded in AudioOutput and what the source itself reports. The fixture readies a silent source
 * holding a half-second clip; a test starts playback, steps the clock a counted number of frames
 * and compares events and positions. At pitch 1 the clip lasts 8 frames of 0.0625 s. The last test
 * reads the list of sounding voices instead of the events.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kFrame = 0.0625f;  // exact in binary, so clip ends land on frame boundaries

class AudioSourceTest : public ::testing::Test {
  protected:
    // The source is added after the first step and has playOnAwake cleared before the next one,
    // which is when a source left at its default would start by itself. The first step also puts
    // the clock at 0.0625 s when a test begins.
    AudioSourceTest() {
        player.Step(kFrame);
        source = GameObject::Create("sfx")->AddComponent<AudioSource>();
        source->set_playOnAwake(false);
        source->set_clip(click);
    }

    std::vector<AudioEvent> Events(AudioEventKind kind) const { return AudioOutput::Of(kind); }

    // Members are built in this order, so the player exists before the clip and outlives it on
    // teardown.
    Player player;
    std::shared_ptr<const AudioClip> click = AudioClip::Create("click", 0.5f);
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayAndStopAreRecorded) {
    source->set_volume(0.5f);
    source->set_pitch(1.25f);
    source->set_outputGroup("SFX");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    player.Step(kFrame);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Play carries the clock left by the fixture's step, and Stop comes one step later at 0.125 s;
    // ended is false because the stop was asked for.
    ASSERT_EQ(AudioOutput::events().size(), 2u);
    const AudioEvent& play = AudioOutput::events()[0];
    EXPECT_EQ(play.kind, AudioEventKind::Play);
    EXPECT_EQ(play.clip, "click");
    EXPECT_EQ(play.source, "sfx");
    EXPECT_EQ(play.sourceId, source->GetInstanceID());
    EXPECT_EQ(play.volume, 0.5f);
    EXPECT_EQ(play.pitch, 1.25f);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(play.group, "SFX");
    EXPECT_EQ(play.time, kFrame);
    const AudioEvent& stop = AudioOutput::events()[1];
    EXPECT_EQ(stop.kind, AudioEventKind::Stop);
    EXPECT_FALSE(stop.ended);
    EXPECT_EQ(stop.time, 2 * kFrame);
}

// Pitch divides the sounding time: 0.5 s at pitch 2 lasts 0.25 s or 4 frames, and at pitch 0.5 it
// lasts 1 s or 16 frames.
TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        int frames;  // 0.5 s clip in 1/16 s frames
    };
    for (Case c : {Case{1.0f, 8}, Case{2.0f, 4}, Case{0.5f, 16}}) {
        SCOPED_TRACE(c.pitch);
        // The cases share one source and one log, so the log is emptied to leave a single Stop per
        // case.
        AudioOutput::Clear();
        source->set_pitch(c.pitch);
        source->Play();
        double start = Time::unscaledTime();
        // One frame short of the end the clip must still sound. Position counts clip seconds: at
        // pitch 2, three frames give 3 * 0.0625 * 2 = 0.375.
        player.StepFrames(c.frames - 1, kFrame);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), (c.frames - 1) * kFrame * c.pitch);
        player.Step(kFrame);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        auto stops = Events(AudioEventKind::Stop);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_TRUE(stops[0].ended);
        EXPECT_DOUBLE_EQ(stops[0].time, start + 0.5 / c.pitch);
    }
}

TEST_F(AudioSourceTest, SoundRunsOnTheRealClockWhileTheGameIsPaused) {
    Time::setTimeScale(0);
    source->Play();
    // With the time scale at 0, 8 frames still add 0.5 s of unscaled time, enough to end the clip.
    player.StepFrames(8, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Events(AudioEventKind::Stop).size(), 1u);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    source->set_loop(true);
    source->Play();
    // 10 frames are 0.625 s; less one 0.5 s pass that leaves 0.125 s, and the wrap records no
    // Stop.
    player.StepFrames(10, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    EXPECT_TRUE(Events(AudioEventKind::Stop).empty());
    EXPECT_TRUE(AudioOutput::events()[0].loop);
}

TEST_F(AudioSourceTest, PlayDelayedStartsLater) {
    double called = Time::unscaledTime();
    source->PlayDelayed(0.25f);
    // A waiting source already counts as playing, but its Play event appears when the delay runs
    // out, on the fourth frame. The clip then needs its own 0.5 s, so it ends 0.75 s after the
    // call.
    EXPECT_TRUE(source->isPlaying());
    player.StepFrames(3, kFrame);
    EXPECT_TRUE(Events(AudioEventKind::Play).empty());
    EXPECT_EQ(source->time(), 0.0f);
    player.Step(kFrame);
    auto plays = Events(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_DOUBLE_EQ(plays[0].time, called + 0.25);
    player.StepFrames(8, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(Events(AudioEventKind::Stop).at(0).time, called + 0.75);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTakingTheClip) {
    auto coin = AudioClip::Create("coin", 0.25f);
    source->set_volume(0.8f);
    // The scale multiplies the source's volume: 0.8 * 0.5 = 0.4 and 0.8 * 1.0 = 0.8. Each one-shot
    // ends with its own Stop after 4 frames.
    source->PlayOneShot(coin, 0.5f);
    source->PlayOneShot(coin, 1.0f);
    EXPECT_EQ(source->clip(), click);
    EXPECT_TRUE(source->isPlaying());
    auto plays = Events(AudioEventKind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    player.StepFrames(4, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Events(AudioEventKind::Stop).size(), 2u);

    CapturingLogSink sink;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(sink.Contains(LogLevel::Warning, "PlayOneShot was called without a clip on 'sfx'"));
}

TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    source->Play();
    player.StepFrames(2, kFrame);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // 20 frames outlast the whole clip, so a pause that kept counting would show here. Two of the
    // 8 frames were used before it, so the end comes on the sixth after UnPause.
    player.StepFrames(20, kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->UnPause();
    player.StepFrames(5, kFrame);
    EXPECT_TRUE(source->isPlaying());
    player.Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
    std::vector<AudioEventKind> kinds;
    for (const AudioEvent& e : AudioOutput::events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::Pause,
                                                  AudioEventKind::UnPause, AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsActivationAndInactiveObjectsAreSilent) {
    GameObject* go = GameObject::Create("music");
    auto* music = go->AddComponent<AudioSource>();
    music->set_clip(AudioClip::Create("theme", 30));
    // playOnAwake is left on here, and the start happens in the next step, not when the component
    // is added.
    EXPECT_FALSE(music->isPlaying());
    player.Step(kFrame);
    EXPECT_TRUE(music->isPlaying());
    go->SetActive(false);
    player.Step(kFrame);
    EXPECT_FALSE(music->isPlaying());

    CapturingLogSink sink;
    music->Play();
    EXPECT_TRUE(sink.Contains(LogLevel::Warning, "Play refused: the audio source on 'music' is inactive"));
    go->SetActive(true);
    player.Step(kFrame);
    EXPECT_TRUE(music->isPlaying());

    auto plays = AudioOutput::Of(AudioEventKind::Play, "theme");
    auto stops = AudioOutput::Of(AudioEventKind::Stop, "theme");
    // The refused Play adds no event: the two Plays come from the two activations, and the one
    // Stop comes from the deactivation.
    EXPECT_EQ(plays.size(), 2u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_FALSE(stops[0].ended);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
    source->set_loop(true);
    source->Play();
    Destroy(&source->gameObject());
    // A loop does not end by itself, so the Stop has to come from the destruction.
    player.Step(kFrame);
    auto stops = Events(AudioEventKind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].source, "sfx");
}

TEST_F(AudioSourceTest, CopiesSettingsNotPlayback) {
    source->set_volume(0.3f);
    source->set_pitch(1.5f);
    source->set_loop(true);
    source->set_outputGroup("SFX");
    source->Play();
    auto* copy = GameObject::Create("pooled")->AddComponent<AudioSource>();
    copy->CopySettingsFrom(*source);
    EXPECT_EQ(copy->clip(), click);
    EXPECT_EQ(copy->volume(), 0.3f);
    EXPECT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    EXPECT_FALSE(copy->playOnAwake());
    EXPECT_EQ(copy->outputGroup(), "SFX");
    EXPECT_FALSE(copy->isPlaying());

    source->set_volume(7);
    EXPECT_EQ(source->volume(), 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(AudioSourceTest, VoicesAreWhatSoundsNowWithANewSerialForEachStart) {
    auto coin = AudioClip::Create("coin", 0.25f);
    source->set_volume(0.5f);
    source->set_pitch(1.5f);
    source->set_loop(true);
    source->set_mute(true);
    source->set_outputGroup("SFX");
    source->Play();
    source->PlayOneShot(coin, 0.5f);
    player.Step(kFrame);
    std::vector<AudioVoice> voices = AudioSource::Voices();
    // After one frame the loop stands at 0.0625 * 1.5 = 0.09375 s. The one-shot has volume 0.5 *
    // 0.5 = 0.25 and does not take over the source's loop flag.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].sourceId, source->GetInstanceID());
    EXPECT_EQ(voices[0].clip, "click");
    EXPECT_EQ(voices[0].length, 0.5f);
    EXPECT_EQ(voices[0].time, kFrame * 1.5f);
    EXPECT_EQ(voices[0].volume, 0.5f);
    EXPECT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_TRUE(voices[0].mute);
    EXPECT_EQ(voices[0].group, "SFX");
    EXPECT_EQ(voices[1].clip, "coin");
    EXPECT_EQ(voices[1].volume, 0.25f);
    EXPECT_FALSE(voices[1].loop);
    EXPECT_NE(voices[0].serial, voices[1].serial);

    uint64_t first = voices[0].serial;
    source->Play();
    EXPECT_NE(AudioSource::Voices()[0].serial, first);
    // Pausing empties the list although neither sound has reached its end.
    source->Pause();
    EXPECT_TRUE(AudioSource::Voices().empty());
    source->UnPause();
    source->Stop();
    EXPECT_TRUE(AudioSource::Voices().empty());
    source->PlayDelayed(1.0f);
    EXPECT_TRUE(AudioSource::Voices().empty());  // waiting is not sounding
}

}  // namespace
}  // namespace engine
