/*
 * Checks the sound manager against the recorded audio events, the mixer values and the cosmetic
 * random stream. The main fixture builds both managers, steps one frame and clears the record, so
 * its tests begin with no events. Tests of random plays keep a second generator and repeat the
 * draws beside the manager, so an extra, missing or swapped draw shows as a mismatch. Timing tests
 * count frames of 1/16 s, which floating point holds exactly, and so can compare event times for
 * equality.
 */
#include "shell/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "shell/audio/audio_test_fixture.h"

namespace Tovarin {
namespace {

using engine::AudioEvent;
using engine::AudioEventKind;
using engine::AudioOutput;
using engine::Random;

class AudioManagerTest : public Testing::AudioFixture {
  protected:
    AudioManagerTest() {
        // Both managers exist before the step below, in which the audio manager's Start reads the
        // settings.
        MakeSaveManager();
        manager = MakeAudioManager();
        Step();
        AudioOutput::Clear();
    }

    struct Draw {
        std::string clip;
        float pitch;
        float volume;
    };
    // What the manager must draw for one sounding group play: clip, then pitch, then volume.
    static Draw Expect(Random& random, const AudioClipsGroup& group) {
        Draw d;
        // The order of the three draws is the rule under test. The generator comes in by
        // reference, so each draw also moves the caller's stream on.
        d.clip =
            group.clips[static_cast<size_t>(random.Range(0, static_cast<int>(group.clips.size())))]->id();
        d.pitch = random.Range(group.pitchRandom.x, group.pitchRandom.y);
        d.volume = random.Range(group.volumeRandom.x, group.volumeRandom.y);
        return d;
    }

    AudioManager* manager = nullptr;
    // The lengths are whole numbers of 1/16 s frames: 8, 12 and 16.
    AudioClipPtr a = engine::AudioClip::Create("a", 0.5f);
    AudioClipPtr b = engine::AudioClip::Create("b", 0.75f);
    AudioClipPtr c = engine::AudioClip::Create("c", 1.0f);
};

TEST_F(AudioManagerTest, AGroupDrawsChanceThenClipPitchAndVolumeFromTheCosmeticStream) {
    AudioClipsGroupPtr group = Testing::MakeGroup({a, b, c}, {0.5f, 1.5f}, {0.2f, 0.8f}, 0.7f);
    // Begins with the seed of the cosmetic stream, so both give the same numbers as long as the
    // manager draws exactly what this loop draws.
    Random expected(kSeed);
    std::vector<Draw> wanted;
    for (int i = 0; i < 40; ++i) {
        manager->PlaySFX(group, 0);
        // The same comparison as in PlaySFX: a draw of 0.8 is above 0.7, so the play is skipped
        // and takes no further draws.
        if (0.7f < expected.value()) continue;
        wanted.push_back(Expect(expected, *group));
    }
    std::vector<AudioEvent> plays = Plays();
    ASSERT_EQ(plays.size(), wanted.size());
    // A chance of 0.7 over 40 calls gives about 28 plays, so both bounds leave room.
    ASSERT_GT(wanted.size(), 20u);
    ASSERT_LT(wanted.size(), 40u);  // some chances failed, so the chance draw is pinned too
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].clip, wanted[i].clip);
        // Exact equality holds because both sides apply the same ranges to the same random
        // numbers.
        EXPECT_EQ(plays[i].pitch, wanted[i].pitch);
        EXPECT_EQ(plays[i].volume, wanted[i].volume);
        EXPECT_FALSE(plays[i].loop);
        EXPECT_EQ(plays[i].group, "SFX");  // settings copied from sfxSource
        // Group plays sound on pooled copies, not on sfxSource itself.
        EXPECT_NE(plays[i].sourceId, manager->sfxSource->GetInstanceID());
    }
    // Equal end states also rule out a surplus draw after the last play.
    EXPECT_EQ(Random::Cosmetic().state(), expected.state());
}

TEST_F(AudioManagerTest, TheChanceIsDrawnAtTheCallAndTheClipPitchAndVolumeAfterTheDelay) {
    engine::Time::setTimeScale(0);  // delays count real time
    // Just below 1, so a chance is drawn at the call, yet it hardly ever fails; the assertion
    // below confirms that it passes with this seed.
    AudioClipsGroupPtr delayed = Testing::MakeGroup({a, b, c}, {0.5f, 1.5f}, {0.2f, 0.8f}, 0.999f);
    AudioClipsGroupPtr sure = Testing::MakeGroup({a, b, c}, {0.5f, 1.5f}, {0.2f, 0.8f}, 1.0f);
    Random expected(kSeed);
    ASSERT_LE(expected.value(), 0.999f);  // the delayed play's chance, drawn at once
    Draw now = Expect(expected, *sure);   // a sure group draws no chance
    // Comes second although its play is requested first: the clip, pitch and volume of the delayed
    // play are drawn only when its wait ends.
    Draw later = Expect(expected, *delayed);

    double start = Now();
    manager->PlaySFX(delayed, 0.25f);
    manager->PlaySFX(sure, 0);
    // Three frames make 0.1875 s, short of the 0.25 s delay; the fourth reaches it.
    Step(3);
    ASSERT_EQ(Plays().size(), 1u);
    Step();
    std::vector<AudioEvent> plays = Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, now.clip);
    EXPECT_EQ(plays[0].pitch, now.pitch);
    EXPECT_EQ(plays[0].volume, now.volume);
    EXPECT_EQ(plays[1].clip, later.clip);
    EXPECT_EQ(plays[1].pitch, later.pitch);
    EXPECT_EQ(plays[1].volume, later.volume);
    EXPECT_EQ(plays[1].time, start + 0.25);
    EXPECT_EQ(Random::Cosmetic().state(), expected.state());
}

TEST_F(AudioManagerTest, PlayChances) {
    struct Case {
        float playRandom;
        int minPlays, maxPlays;
    };
    // Chance 0 still allows one play, because a draw of exactly 0 is not above it. Chance 0.3
    // should give about 300 plays in 1000, with 50 to spare on either side. Chances of 1 and 1.5
    // draw nothing and sound each time.
    const std::vector<Case> cases = {{0.0f, 0, 1}, {0.3f, 250, 350}, {1.0f, 1000, 1000}, {1.5f, 1000, 1000}};
    // Shorter than one frame, so a single step at the end of each case is enough to return the
    // sources.
    AudioClipPtr tick = engine::AudioClip::Create("tick", 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playRandom);
        AudioOutput::Clear();
        // A copy of the live stream, taken anew because the earlier cases have moved it on.
        Random expected = Random::Cosmetic();
        AudioClipsGroupPtr group = Testing::MakeGroup({tick}, {1, 1}, {1, 1}, c.playRandom);
        int wanted = 0;
        for (int i = 0; i < 1000; ++i) {
            manager->PlaySFX(group, 0);
            if (c.playRandom < 1 && c.playRandom < expected.value()) continue;
            // The result is not used, but the call keeps this stream level with the manager's
            // three draws.
            Expect(expected, *group);
            ++wanted;
        }
        std::vector<AudioEvent> plays = Plays();
        EXPECT_EQ(static_cast<int>(plays.size()), wanted);
        EXPECT_GE(wanted, c.minPlays);
        EXPECT_LE(wanted, c.maxPlays);
        for (const AudioEvent& e : plays) {
            EXPECT_EQ(e.pitch, 1.0f);  // a (1, 1) range gives exactly 1
            EXPECT_EQ(e.volume, 1.0f);
        }
        Step();  // every source back in the pool
    }
}

TEST_F(AudioManagerTest, AGroupPlaysOnAPooledSourceThatGoesBackAfterTheClipInRealTime) {
    engine::Time::setTimeScale(0);
    manager->PlaySFX(Testing::MakeGroup({b}), 0);  // 0.75 s
    std::vector<AudioEvent> plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    engine::AudioSource* source = nullptr;
    // The event records only the source's id, so the source itself is looked up among the
    // manager's children, where TakeSource puts it.
    for (auto* s : manager->GetComponentsInChildren<engine::AudioSource>())
        if (s->GetInstanceID() == plays[0].sourceId) source = s;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->transform().parent()->gameObject(), &manager->gameObject());
    EXPECT_FALSE(source->playOnAwake());

    double start = Now();
    Step(11);  // 0.6875 s
    EXPECT_TRUE(source->gameObject().activeSelf());
    EXPECT_TRUE(AudioOutput::Of(AudioEventKind::Stop).empty());
    // The twelfth frame reaches 0.75 s, and the source goes back: its object is switched off and
    // moved to the pool's scene, and its sound stops.
    Step();
    EXPECT_FALSE(source->gameObject().activeSelf());
    EXPECT_EQ(source->gameObject().scene().name(), "Pool");
    std::vector<AudioEvent> stops = AudioOutput::Of(AudioEventKind::Stop, "b");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].time, start + 0.75);
}

TEST_F(AudioManagerTest, MissingOrEmptyGroupsAndMissingClipsPlayNothingAndDrawNothing) {
    Random::State before = Random::Cosmetic().state();
    manager->PlaySFX(AudioClipsGroupPtr{}, 0);
    // A chance of 0.5 would call for a draw, so the unchanged state below shows that the empty
    // group is rejected first.
    manager->PlaySFX(Testing::MakeGroup({}, {1, 1}, {1, 1}, 0.5f), 0);
    manager->PlaySFX(AudioClipPtr{}, 0);
    manager->PlaySFX(AudioClipPtr{}, 0.5f);
    // Ten frames make 0.625 s, enough for a play delayed by 0.5 s to show up.
    Step(10);
    EXPECT_TRUE(AudioOutput::events().empty());
    EXPECT_EQ(Random::Cosmetic().state(), before);
}

TEST_F(AudioManagerTest, ASingleClipPlaysOnceOnTheEffectSourceAfterItsRealTimeDelay) {
    engine::Time::setTimeScale(0);
    double start = Now();
    manager->PlaySFX(a, 0);
    manager->PlaySFX(b, 0.5f);
    std::vector<AudioEvent> shots = Plays(true);
    // Only the undelayed clip has sounded; the other still waits.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "a");
    EXPECT_EQ(shots[0].sourceId, manager->sfxSource->GetInstanceID());
    // Eight frames make exactly the 0.5 s delay, though the time scale is 0.
    Step(8);
    shots = Plays(true);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].clip, "b");
    EXPECT_EQ(shots[1].time, start + 0.5);
    EXPECT_EQ(shots[1].sourceId, manager->sfxSource->GetInstanceID());
}

TEST_F(AudioManagerTest, MusicFadesOutSwitchesAndFadesInOnRealTime) {
    engine::Time::setTimeScale(0);  // fades go on during pause
    engine::AudioSource* music = manager->musicSource.get();
    AudioClipPtr menu = engine::AudioClip::Create("menu", 60);
    AudioClipPtr battle = engine::AudioClip::Create("battle", 60);

    double start = Now();
    manager->PlayMusic(menu);
    // One frame is 0.0625 s, half of the 0.125 s fade, so the volume must lie between its two
    // ends. No clip is set yet, but the fade out runs all the same.
    Step();
    float half = music->volume();
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    EXPECT_TRUE(AudioOutput::events().empty());
    Step();  // 0.125 s: the switch
    std::vector<AudioEvent> plays = AudioOutput::Of(AudioEventKind::Play, "menu");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].time, start + AudioManager::kMusicFadeDuration);
    EXPECT_TRUE(plays[0].loop);
    // The switch falls at the end of the fade out, before the fade in has raised the volume.
    EXPECT_EQ(music->volume(), 0.0f);
    Step();
    EXPECT_GT(music->volume(), 0.0f);
    EXPECT_LT(music->volume(), 1.0f);
    Step();
    EXPECT_EQ(music->volume(), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(music));

    // The same clip again changes nothing.
    manager->PlayMusic(menu);
    manager->PlayMusic(AudioClipPtr{});
    // Four frames make 0.25 s, the length of a full change, so one started by mistake would show.
    Step(4);
    EXPECT_EQ(music->volume(), 1.0f);
    // The single event is the play of the first clip. The Stop call before it met a source that
    // was not playing and left no event.
    EXPECT_EQ(AudioOutput::events().size(), 1u);

    start = Now();
    manager->PlayMusic(battle);
    Step(2);
    std::vector<AudioEvent> events = AudioOutput::events();
    // The first play, then the stop and the new play. The manager stops the source before it sets
    // the new clip, so the stop still carries the old one.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(events[1].clip, "menu");
    EXPECT_EQ(events[2].kind, AudioEventKind::Play);
    EXPECT_EQ(events[2].clip, "battle");
    EXPECT_EQ(events[2].time, start + AudioManager::kMusicFadeDuration);
    Step(2);
    EXPECT_EQ(music->volume(), 1.0f);

    start = Now();
    manager->StopMusic();
    // Halfway through the fade the music still plays; it stops only when the second frame
    // completes the 0.125 s.
    Step();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume(), 1.0f);
    Step();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->volume(), 0.0f);
    std::vector<AudioEvent> stops = AudioOutput::Of(AudioEventKind::Stop, "battle");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].time, start + AudioManager::kMusicFadeDuration);
}

TEST_F(AudioManagerTest, LoopingEffectsStartAndStopByClip) {
    manager->PlayLoopedSFX(a);
    manager->PlayLoopedSFX(a);  // already looping
    manager->PlayLoopedSFX(b);
    manager->PlayLoopedSFX(AudioClipPtr{});
    Step(20);  // longer than both clips: they loop
    std::vector<AudioEvent> plays = AudioOutput::Of(AudioEventKind::Play);
    // Four calls give two plays: the repeated clip and the null one add nothing.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "a");
    EXPECT_EQ(plays[1].clip, "b");
    for (const AudioEvent& e : plays) {
        EXPECT_TRUE(e.loop);
        EXPECT_EQ(e.pitch, 1.0f);
        EXPECT_EQ(e.volume, 1.0f);
        EXPECT_EQ(e.group, "SFX");
    }
    EXPECT_TRUE(AudioOutput::Of(AudioEventKind::Stop).empty());
    ASSERT_EQ(manager->loopedSFXs.size(), 2u);
    // Kept outside the map, because stopping the loop erases the entry and the test still has to
    // see what became of the source.
    engine::Ref<engine::AudioSource> sourceOfA = manager->loopedSFXs.at(a);

    manager->StopLoopedSFX(a);
    manager->StopLoopedSFX(c);  // not looping: nothing
    Step();
    std::vector<AudioEvent> stops = AudioOutput::Of(AudioEventKind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "a");
    EXPECT_FALSE(sourceOfA);  // destroyed, not given back
    EXPECT_EQ(manager->loopedSFXs.count(a), 0u);
    EXPECT_TRUE(manager->loopedSFXs.at(b)->isPlaying());

    // With its entry erased, the clip may loop again, on a new source.
    manager->PlayLoopedSFX(a);
    EXPECT_EQ(AudioOutput::Of(AudioEventKind::Play, "a").size(), 2u);
}

TEST_F(AudioManagerTest, MixerVolumesFollowTheHeldSettings) {
    struct Case {
        bool music, sfx;
        float musicDb, sfxDb;
    };
    // All four combinations, so that swapped parameters or one switch driving both volumes would
    // fail.
    const std::vector<Case> cases = {
        {true, true, 0, 0}, {false, true, -100, 0}, {true, false, 0, -100}, {false, false, -100, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sfx));
        // Changes the held settings in place; the mixer follows only when RefreshVolumies is
        // called.
        SaveManager::Instance()->_SettingsData->music = c.music;
        SaveManager::Instance()->_SettingsData->sfx = c.sfx;
        manager->RefreshVolumies();
        EXPECT_EQ(MixerDb(AudioManager::kMusicVolumeParameter), c.musicDb);
        EXPECT_EQ(MixerDb(AudioManager::kSFXVolumeParameter), c.sfxDb);
    }
}

// Builds no managers of its own, so the test can write the settings file before they exist.
class AudioManagerStartTest : public Testing::AudioFixture {};

TEST_F(AudioManagerStartTest, TheFirstFrameSetsTheMixerFromTheSettingsFile) {
    WriteSettings(R"({"music":false,"sfx":true})");
    MakeSaveManager();
    AudioManager* manager = MakeAudioManager();
    // Neither of the two levels the manager uses, so 0 dB after the step shows that Start wrote
    // this value.
    mixer->SetFloat(AudioManager::kSFXVolumeParameter, -30);
    // Finding the manager does not depend on its Start having run.
    EXPECT_EQ(AudioManager::Instance(), manager);
    // Still 0 dB although the file turns music off: the settings reach the mixer only with the
    // first frame.
    EXPECT_EQ(MixerDb(AudioManager::kMusicVolumeParameter), 0.0f);
    Step();
    EXPECT_EQ(MixerDb(AudioManager::kMusicVolumeParameter), -100.0f);
    EXPECT_EQ(MixerDb(AudioManager::kSFXVolumeParameter), 0.0f);
}

}  // namespace
}  // namespace Tovarin
