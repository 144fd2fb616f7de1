/*
 * Builds the scene's sound objects and gives buttons their click. Both root objects follow one
 * pattern: created, switched off, given their components and fields, and switched on last, so
 * nothing that runs on activation sees a half-filled manager. The button pass is separate because
 * it works on a canvas that already holds its buttons.
 */
#include "scenes/main_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "shell/audio/audio_content.h"
#include "shell/audio/audio_manager.h"
#include "shell/audio/button_sound.h"
#include "shell/audio/gameplay_sounds_manager.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

constexpr const char* kCoinSoundGroup = "ReceiveCoins";
constexpr const char* kClickSoundGroup = "ButtonClick";

}  // namespace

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
    // The manager is looked up at each click instead of being captured, so a click while no
    // manager exists is silent and no stale pointer is kept.
    UIPanelButton::SetPlaySFX([](const AudioClipPtr& clip) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(clip, 0);
    });

    engine::GameObject* soundsObject = engine::GameObject::Create("GameplaySoundsManager");
    soundsObject->SetActive(false);
    // The game cannot sound its coins without the group, so a content without it is refused.
    soundsObject->AddComponent<GameplaySoundsManager>()->receiveCoinsSoundGroup =
        content.Group(kCoinSoundGroup);
    soundsObject->SetActive(true);
}

void AddButtonSounds(engine::GameObject& canvas, const AudioContent& content) {
    AudioClipsGroupPtr group = content.Group(kClickSoundGroup);
    // Only the group's first clip is used; an empty group gives a null clip, which the buttons
    // still receive.
    AudioClipPtr click = group->clips.empty() ? nullptr : group->clips.front();
    // A button that already has a ButtonSound keeps it and its clip, so a second call adds sounds
    // only to buttons built since.
    for (engine::Button* button : canvas.GetComponentsInChildren<engine::Button>(true))
        if (!button->gameObject().GetComponent<ButtonSound>())
            button->gameObject().AddComponent<ButtonSound>()->audioClip = click;
}

}  // namespace Tovarin::Scenes
