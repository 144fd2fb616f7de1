/*
 * Plays effects, music and loops through engine audio sources, with each wait run as a routine on
 * real time. Group plays and loops take a pooled source from TakeSource, which copies the settings
 * of sfxSource; single clips go straight to sfxSource, and music stays on musicSource with volume
 * tweens. A group's source returns to the pool once the clip's length has passed, while a looping
 * one stays in loopedSFXs until it is stopped and destroyed. Without sfxSource no effect sounds.
 */
#include "shell/audio/audio_manager.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/player_registry.h"
#include "engine/tween/tween.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

using LifetimeManagement::LifetimePool;

// A failed search is not stored, so a later call searches again and can find a manager that was
// loaded in the meantime.
AudioManager* AudioManager::Instance() {
    using Registry = engine::PlayerRegistry<AudioManager>;
    if (AudioManager* cached = Registry::Get()) return cached;
    AudioManager* found = engine::FindObjectOfType<AudioManager>();
    if (found) Registry::Set(found);
    return found;
}

void AudioManager::Start() {
    RefreshVolumies();
}

void AudioManager::PlaySFX(const AudioClipsGroupPtr& group, float delay) {
    if (!group || group->clips.empty()) return;
    // The chance is drawn only when it can fail, so a sure group leaves the random stream alone.
    if (group->playRandom < 1 && group->playRandom < engine::Random::Cosmetic().value()) return;
    StartRoutine(PlayGroupClip(group, delay));
}

void AudioManager::PlaySFX(const AudioClipPtr& clip, float delay) {
    if (!clip || !sfxSource) return;
    if (delay > 0) {
        StartRoutine(PlayDelayedClip(clip, delay));
        return;
    }
    sfxSource->PlayOneShot(clip);
}

// The parameters are taken by value because the routine outlives the call that started it; a
// reference could dangle after the wait.
engine::Routine AudioManager::PlayDelayedClip(AudioClipPtr clip, float delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    // Checked again, since the source can be destroyed during the wait.
    if (sfxSource) sfxSource->PlayOneShot(clip);
}

engine::Routine AudioManager::PlayGroupClip(AudioClipsGroupPtr group, float delay) {
    if (delay > 0) co_await engine::WaitForSecondsRealtime{delay};
    engine::Random& random = engine::Random::Cosmetic();
    AudioClipPtr clip =
        group->clips[static_cast<size_t>(random.Range(0, static_cast<int>(group->clips.size())))];
    float pitch = random.Range(group->pitchRandom.x, group->pitchRandom.y);
    float volume = random.Range(group->volumeRandom.x, group->volumeRandom.y);
    // Tested after all three draws, so a null clip moves the random stream on just as a sounding
    // one does.
    if (!clip) co_return;
    engine::Ref<engine::AudioSource> source = TakeSource(clip, volume, pitch, false);
    if (!source) co_return;
    source->Play();
    co_await engine::WaitForSecondsRealtime{clip->length()};
    if (source) LifetimePool::RestoreInstance(&source->gameObject());
}

void AudioManager::PlayMusic(const AudioClipPtr& clip) {
    if (!clip || !musicSource || musicSource->clip() == clip) return;
    StartRoutine(ChangeMusic(clip));
}

void AudioManager::StopMusic() {
    if (!musicSource) return;
    StartRoutine(FadeOutMusic());
}

// The fade and the wait run side by side for 0.125 s, so the clip is switched at volume 0; the
// fade in brings the whole change to 0.25 s.
engine::Routine AudioManager::ChangeMusic(AudioClipPtr clip) {
    FadeMusic(0);
    co_await engine::WaitForSecondsRealtime{kMusicFadeDuration};
    if (!musicSource) co_return;
    musicSource->Stop();
    musicSource->set_clip(clip);
    musicSource->Play();
    FadeMusic(1);
}

engine::Routine AudioManager::FadeOutMusic() {
    FadeMusic(0);
    co_await engine::WaitForSecondsRealtime{kMusicFadeDuration};
    if (musicSource) musicSource->Stop();
}

// The tween's callbacks hold their own Ref, so a source destroyed during the fade reads as null
// and is left alone. SetUpdate(true) keeps the fade moving at time scale 0, in step with the
// real-time waits of the callers.
void AudioManager::FadeMusic(float volume) {
    engine::Ref<engine::AudioSource> source = musicSource;
    engine::Tweens::To<float>(
        source.get(), [source] { return source ? source->volume() : 0.0f; },
        [source](float value) {
            if (source) source->set_volume(value);
        },
        volume, kMusicFadeDuration)
        .SetUpdate(true);
}

void AudioManager::PlayLoopedSFX(const AudioClipPtr& clip) {
    if (!clip) return;
    auto found = loopedSFXs.find(clip);
    if (found != loopedSFXs.end()) {
        if (found->second) return;
        // Needed before the emplace below, which would leave an existing key unchanged.
        loopedSFXs.erase(found);  // its object was destroyed elsewhere: start again
    }
    engine::AudioSource* source = TakeSource(clip, 1, 1, true);
    if (!source) return;
    source->Play();
    loopedSFXs.emplace(clip, source);
}

// The entry is erased even when its source is already gone.
void AudioManager::StopLoopedSFX(const AudioClipPtr& clip) {
    auto found = loopedSFXs.find(clip);
    if (found == loopedSFXs.end()) return;
    if (engine::AudioSource* source = found->second.get()) engine::Destroy(&source->gameObject());
    loopedSFXs.erase(found);
}

// Leaves the mixer as it is when the mixer, the save manager or its settings are missing.
void AudioManager::RefreshVolumies() {
    SaveManager* saves = SaveManager::Instance();
    if (!mainMixer || !saves || !saves->_SettingsData) return;
    const SaveManager::SettingsData& settings = *saves->_SettingsData;
    mainMixer->SetFloat(kMusicVolumeParameter, settings.music ? kVolumeOnDb : kVolumeOffDb);
    mainMixer->SetFloat(kSFXVolumeParameter, settings.sfx ? kVolumeOnDb : kVolumeOffDb);
}

const engine::Template& AudioManager::sfxSourceTemplate() {
    if (!sfxTemplate_) {
        std::string name = sfxSource ? sfxSource->gameObject().name() : std::string("SFXSource");
        // Settings are copied from sfxSource at every hand-out, so the copies follow later changes to it.
        sfxTemplate_ = engine::Template(std::move(name), [](engine::GameObject& object) {
            object.AddComponent<engine::AudioSource>()->set_playOnAwake(false);
        });
    }
    return sfxTemplate_;
}

engine::AudioSource* AudioManager::TakeSource(const AudioClipPtr& clip, float volume, float pitch,
                                              bool loop) {
    if (!sfxSource) return nullptr;
    auto* source = LifetimePool::GetInstance<engine::AudioSource>(sfxSourceTemplate(), &transform());
    if (!source) return nullptr;
    // Comes before the setters, because a later copy could overwrite the values of this play. The
    // setters also replace what a reused source kept from its last one.
    source->CopySettingsFrom(*sfxSource);
    source->set_volume(volume);
    source->set_pitch(pitch);
    source->set_clip(clip);
    source->set_loop(loop);
    source->set_playOnAwake(false);
    return source;
}

}  // namespace Tovarin
