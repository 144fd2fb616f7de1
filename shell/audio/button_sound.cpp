/*
 * Subscribes to the button on its own object in Awake and unsubscribes in OnDestroy, and in
 * between each click plays audioClip if an audio manager exists. Without a button both ends log an
 * error and nothing is subscribed.
 */
#include "shell/audio/button_sound.h"

#include "engine/core/log.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

void ButtonSound::Awake() {
    button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("No button!");
        return;
    }
    button->onClick.Add<&ButtonSound::PlayClick>(this);
}

// The button can outlive this component, so the handler bound to this has to come off here.
void ButtonSound::OnDestroy() {
    if (!button) {
        engine::Log::Error("No button!");
        return;
    }
    button->onClick.Remove<&ButtonSound::PlayClick>(this);
}

void ButtonSound::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audioClip, 0);
}

}  // namespace Tovarin
