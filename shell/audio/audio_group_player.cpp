/*
 * Plays its clip group once, without delay, when the component starts, provided a manager is
 * found.
 */
#include "shell/audio/audio_group_player.h"

#include "shell/audio/audio_manager.h"

namespace Tovarin {

void AudioGroupPlayer::Start() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audioClipsGroup, 0);
}

}  // namespace Tovarin
