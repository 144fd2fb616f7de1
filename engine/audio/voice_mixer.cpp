/*
 * Passes voices from one thread to another and mixes them into a buffer. Set resolves each voice
 * to a sound and a gain and leaves the list as pending; Mix takes the latest list, matches it by
 * key with the positions it keeps itself, and adds up the samples. The raw sound pointers stay
 * valid because the mixer shares ownership of the bank.
 */
#include "engine/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceMixer::VoiceMixer(std::shared_ptr<const SoundBank> bank, int sampleRate)
    : bank_(std::move(bank)), sampleRate_(std::max(1, sampleRate)) {}

void VoiceMixer::Set(const std::vector<AudioVoice>& voices, const AudioMixer* mixer) {
    std::vector<Target> targets;
    targets.reserve(voices.size());
    for (const AudioVoice& voice : voices) {
        const SynthSound* sound = bank_ ? bank_->Find(voice.clip) : nullptr;
        if (!sound) continue;
        float group = voice.group.empty() || !mixer ? 1.0f : mixer->EffectiveGain(voice.group);
        float gain = voice.mute ? 0.0f : voice.volume * group;
        targets.push_back(Target{{voice.sourceId, voice.serial},
                                 sound,
                                 voice.time,
                                 voice.length,
                                 gain,
                                 std::max(voice.pitch, 0.0f),
                                 voice.loop});
    }
    // The list is built before locking, so Mix waits for no more than a move. A second Set before
    // the next Mix replaces the first.
    std::lock_guard lock(mutex_);
    pending_ = std::move(targets);
    hasPending_ = true;
}

void VoiceMixer::Mix(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    if (frames <= 0) return;
    bool handedOver = false;
    {
        std::lock_guard lock(mutex_);
        if (hasPending_) {
            targets_.swap(pending_);
            hasPending_ = false;
            handedOver = true;
        }
    }
    if (handedOver) {
        std::map<Key, Playing> next;
        for (const Target& target : targets_) {
            auto found = playing_.find(target.key);
            // A voice seen for the first time starts at its target gain, without a ramp from zero.
            Playing voice = found == playing_.end() ? Playing{target.time, target.gain} : found->second;
            if (std::abs(voice.time - target.time) > kDriftSeconds) voice.time = target.time;
            next[target.key] = voice;
        }
        playing_.swap(next);  // voices the model no longer plays fall silent
    }

    double step = 1.0 / sampleRate_;
    for (const Target& target : targets_) {
        Playing& voice = playing_[target.key];
        double advance = step * target.pitch;
        float gainStep = (target.gain - voice.gain) / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i) {
            if (voice.time >= target.length) {
                // The length check keeps a looping voice of length 0 away from an fmod by zero.
                if (!target.loop || target.length <= 0) break;
                voice.time = std::fmod(voice.time, static_cast<double>(target.length));
            }
            // Using i + 1 makes the last frame land on the target: from 1 to 0 over 10 frames,
            // frame 4 has 0.5 and frame 9 has 0.
            float gain = voice.gain + gainStep * static_cast<float>(i + 1);
            out[i] += gain * target.sound->At(voice.time);
            voice.time += advance;
        }
        voice.gain = target.gain;
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
