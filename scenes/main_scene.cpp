#include "scenes/main_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "shell/audio/audio_content.h"
#include "shell/audio/audio_manager.h"
#include "shell/config/config_loader.h"
#include "shell/save/save_manager.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

// "Audio" with the sound service and its music and effect sources, playing into the authored mixer.
void BuildAudio(const AudioContent& content) {
    engine::GameObject* root = engine::GameObject::Create("Audio");
    root->SetActive(false);
    auto* manager = root->AddComponent<AudioManager>();
    manager->mainMixer = content.MakeMixer();
    auto* music = engine::GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
    music->set_outputGroup(content.mixer().musicGroup);
    music->set_loop(true);
    music->set_playOnAwake(false);
    auto* sfx = engine::GameObject::Create("SFX", root)->AddComponent<engine::AudioSource>();
    sfx->set_outputGroup(content.mixer().sfxGroup);
    sfx->set_playOnAwake(false);
    manager->musicSource = music;
    manager->sfxSource = sfx;
    root->SetActive(true);
    UIPanelButton::playSFX = [](const AudioClipPtr& clip) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(clip, 0);
    };
}

}  // namespace

void RegisterMainScene(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kMainSceneName, [](engine::Scene&) {
        // The save hub loads the four fixed documents as soon as it exists.
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        engine::GameObject::Create("ConfigLoader")->AddComponent<ConfigLoader>();
        BuildAudio(AudioContent::LoadDefault());
    });
}

}  // namespace Tovarin::Scenes
