/*
 * Plays one clips group through the audio manager at start, and stays silent when there is no
 * manager.
 */
#include "shell/audio/audio_on_awake.h"

#include "shell/audio/audio_manager.h"

namespace Tovarin {

void AudioOnAwake::Start() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audioClipsGroup, 0);
}

}  // namespace Tovarin
