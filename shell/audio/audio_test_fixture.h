/*
 * Gives each test its own engine player, temporary data folder and, on request, a save manager and
 * a fully wired audio manager. The constructor sets the data path and registers the lifetime types
 * before the player exists. Tests then write settings, create managers, step frames and read
 * results back from the mixer, the settings file or the audio output log. MixerDb needs
 * MakeAudioManager to have run first, since that is what fills the mixer.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a main-scene slice with the save
// manager in a temporary data folder and the audio manager with its two sources and mixer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "shell/audio/audio_manager.h"
#include "shell/audio/register_audio_lifetime_types.h"
#include "shell/save/save_manager.h"

namespace Tovarin::Testing {

inline AudioClipsGroupPtr MakeGroup(std::vector<AudioClipPtr> clips, engine::Vector2 pitch = {1, 1},
                                    engine::Vector2 volume = {1, 1}, float playRandom = 1) {
    auto group = std::make_shared<AudioClipsGroup>();
    group->name = "TestGroup";
    group->clips = std::move(clips);
    group->pitchRandom = pitch;
    group->volumeRandom = volume;
    group->playRandom = playRandom;
    return group;
}

class AudioFixture : public ::testing::Test {
  protected:
    // One sixteenth of a second, so Step(16) adds up to exactly 1.
    static constexpr float dt = 0.0625f;  // exact in binary, so real-time waits end on known frames
    static constexpr std::uint64_t kSeed = 20240611;

    AudioFixture() {
        engine::PersistentData::SetDataPath(folder);
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterAudioLifetimeTypes();
        player = std::make_unique<engine::Player>();
        // A fixed seed makes the cosmetic random picks repeat from run to run.
        engine::Random::SeedCosmetic(kSeed);
    }
    ~AudioFixture() override {
        // The player goes first, while the data path still points at the temporary folder, so that
        // anything it might write while closing lands there.
        player.reset();
        engine::PersistentData::SetDataPath("");
    }

    void WriteSettings(const std::string& text) {
        // A fatal assertion leaves only this helper; the calling test carries on after the
        // failure.
        ASSERT_TRUE(engine::File::WriteAllText(folder + SaveManager::kSettingsFile, text));
    }
    std::string ReadSettings() const {
        // The marker lets a test tell a settings file that cannot be read from an empty one.
        return engine::File::ReadAllText(folder + SaveManager::kSettingsFile).value_or("<none>");
    }

    // A test that wants stored settings calls WriteSettings before this.
    SaveManager* MakeSaveManager() {
        return engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }

    // "Audio" with the manager, "Music" and "SFX" sources below it, playing into the mixer's groups.
    AudioManager* MakeAudioManager() {
        engine::GameObject* root = engine::GameObject::Create("Audio");
        // Kept inactive while it is built, so the manager wakes only once its mixer and both
        // sources are assigned.
        root->SetActive(false);
        auto* manager = root->AddComponent<AudioManager>();
        mixer = std::make_shared<engine::AudioMixer>("MainMixer");
        mixer->AddGroup("Music");
        mixer->AddGroup("SFX");
        mixer->ExposeParameter(AudioManager::kMusicVolumeParameter, "Music");
        mixer->ExposeParameter(AudioManager::kSFXVolumeParameter, "SFX");
        manager->mainMixer = mixer;
        auto* music = engine::GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
        music->set_outputGroup("Music");
        music->set_loop(true);
        music->set_playOnAwake(false);
        auto* sfx = engine::GameObject::Create("SFX", root)->AddComponent<engine::AudioSource>();
        sfx->set_outputGroup("SFX");
        sfx->set_playOnAwake(false);
        manager->musicSource = music;
        manager->sfxSource = sfx;
        root->SetActive(true);
        return manager;
    }

    float MixerDb(const char* parameter) const {
        // NAN equals nothing, itself included, so a failed lookup also fails the caller's
        // comparison.
        float value = NAN;
        EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
        return value;
    }

    void Step(int frames = 1) { player->StepFrames(frames, dt); }
    double Now() const { return engine::Time::unscaledTime(); }

    // Plays of non-looping voices on pooled or own sources (not one-shots), in order.
    static std::vector<engine::AudioEvent> Plays(bool oneShot = false) {
        std::vector<engine::AudioEvent> out;
        for (const engine::AudioEvent& e : engine::AudioOutput::Of(engine::AudioEventKind::Play))
            if (e.oneShot == oneShot) out.push_back(e);
        return out;
    }

    // Declared before folder, which binds to its string. Members are destroyed after the
    // destructor body, so the temporary folder outlives the player.
    engine::TempFolder temp{"tovarin-audio"};
    const std::string& folder = temp.string();
    std::unique_ptr<engine::Player> player;
    std::shared_ptr<engine::AudioMixer> mixer;
};

}  // namespace Tovarin::Testing
