/*
 * Opens an SDL audio device, keeps it fed with mixed sound and shuts it down again. Open builds
 * the voice mixer for the rate the device really got and then starts playback; from there SDL's
 * audio thread enters Callback, which turns a byte count into frames, and Fill mixes one mono
 * block and copies it to the device's channels. Update passes the current voices to the same mixer
 * from the main thread. The buffer count and peak travel back through atomics.
 */
#include "engine/backend/sdl/audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open(const BankMaker& makeBank, int sampleRate) {
    Close();
    error_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // about 20 ms: short enough for a click to follow the button
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // SDL may change the rate and channel count, so everything below reads `got`. The sample
    // format may not change, which lets Callback treat the stream as floats.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        error_ = std::string("no sound: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sampleRate_ = got.freq;
    channels_ = std::max<int>(1, got.channels);
    // The largest buffer SDL may ask for, so the audio thread never allocates.
    mono_.assign(std::max<size_t>(got.samples, got.size / sizeof(float)), 0.0f);
    mixer_ = std::make_unique<VoiceMixer>(makeBank ? makeBank(sampleRate_) : nullptr, sampleRate_);
    buffers_ = 0;
    lastPeak_ = 0;
    device_ = device;
    // A device opens paused, so no callback runs before the mixer, mono_ and channels_ are ready.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    // The callback uses the mixer, so it goes only after the device is closed.
    mixer_.reset();
}

void SdlAudioOutput::Update(const AudioMixer* mixer) {
    if (mixer_) mixer_->Set(AudioSource::Voices(), mixer);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    // With stereo floats, 8192 bytes are 8192 / 4 / 2 = 1024 frames.
    int frames = length / static_cast<int>(sizeof(float)) / output->channels_;
    output->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Fill(float* stream, int frames) {
    frames = std::min(frames, static_cast<int>(mono_.size()));
    mixer_->Mix(mono_.data(), frames);
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
        peak = std::max(peak, std::abs(mono_[i]));
        for (int c = 0; c < channels_; ++c) stream[i * channels_ + c] = mono_[i];
    }
    lastPeak_ = peak;
    ++buffers_;
}

}  // namespace engine
