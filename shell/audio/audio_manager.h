#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// The sound service of the main scene: one-shot effects (a clip, or a random clip of a group on a pooled
// source), music with short fades, looping effects keyed by clip, and the two mixer volumes that follow
// the player's sound settings. Delays, fades and the return of pooled sources run on real time, so sound
// goes on during pause. Random draws come from the cosmetic stream, so sounds never change a battle.
// Main thread only.
class AudioManager final : public engine::Behaviour {
  public:
    static constexpr const char* kMusicVolumeParameter = "MusicVolume";
    static constexpr const char* kSFXVolumeParameter = "SFXVolume";
    static constexpr float kVolumeOnDb = 0.0f;
    static constexpr float kVolumeOffDb = -100.0f;
    // Each half of a music change: fade out, then fade in.
    static constexpr float kMusicFadeDuration = 0.125f;

    std::shared_ptr<engine::AudioMixer> mainMixer;
    engine::Ref<engine::AudioSource> musicSource;
    // Plays single clips; also the settings every pooled effect source is copied from.
    engine::Ref<engine::AudioSource> sfxSource;
    // The looping source of each clip that loops now.
    std::unordered_map<AudioClipPtr, engine::Ref<engine::AudioSource>> loopedSFXs;

    // The manager in the loaded scenes, looked up by type until one is found, then kept for the game.
    static AudioManager* Instance();

    // One random clip of the group after `delay` seconds of real time. Silent for a missing or empty group
    // and when the play chance fails. Draw order: the chance (only when playRandom < 1) at the call, then
    // after the delay the clip, the pitch and the volume.
    void PlaySFX(const AudioClipsGroupPtr& group, float delay);
    // The clip once on sfxSource after `delay` seconds of real time; nothing for a missing clip.
    void PlaySFX(const AudioClipPtr& clip, float delay);

    // Fades the current music out, switches to the clip and fades it in; the same clip again, or none,
    // changes nothing.
    void PlayMusic(const AudioClipPtr& clip);
    // Fades the music out and stops it.
    void StopMusic();

    // Starts a looping pooled source for the clip unless that clip loops already.
    void PlayLoopedSFX(const AudioClipPtr& clip);
    // Destroys the clip's looping source, if any.
    void StopLoopedSFX(const AudioClipPtr& clip);

    // Mixer volumes from the held sound settings: on 0 dB, off -100 dB.
    void RefreshVolumies();

    // The pooled template of effect sources (made on first use).
    const engine::Template& sfxSourceTemplate();

  protected:
    void Start() override;

  private:
    engine::Routine PlayDelayedClip(AudioClipPtr clip, float delay);
    engine::Routine PlayGroupClip(AudioClipsGroupPtr group, float delay);
    engine::Routine ChangeMusic(AudioClipPtr clip);
    engine::Routine FadeOutMusic();

    // A pooled copy of sfxSource under this object, set to play `clip` once; null when none can be had.
    engine::AudioSource* TakeSource(const AudioClipPtr& clip, float volume, float pitch, bool loop);
    void FadeMusic(float volume);

    engine::Template sfxTemplate_;
};

}  // namespace Tovarin
