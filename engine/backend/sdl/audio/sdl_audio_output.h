#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_synth.h"
#include "engine/audio/voice_mixer.h"

namespace engine {

// The speakers of the desktop game: an SDL audio device that plays what the audio sources play. The main
// thread hands over a snapshot of the sounding voices once a frame (Update); SDL's audio thread mixes from
// the latest snapshot, so volumes, mutes, the mixer groups' volumes (the sound settings) and stops apply
// within a frame, and looping clips (music) go round for as long as their source plays them.
class SdlAudioOutput {
  public:
    // Makes the samples of every clip at the device's rate.
    using BankMaker = std::function<std::shared_ptr<const SoundBank>(int sampleRate)>;

    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput();

    // Opens the audio device SDL chooses (SDL_AUDIODRIVER picks the driver) and starts it. False, with
    // error() saying why, when there is none; the game then simply runs silent.
    bool Open(const BankMaker& makeBank, int sampleRate = 48000);
    void Close();
    bool isOpen() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    int sampleRate() const { return sampleRate_; }

    // Main thread, once a frame after the sources stepped: what sounds now, with the group gains of `mixer`
    // (null plays every group at full volume).
    void Update(const AudioMixer* mixer);

    // Buffers mixed so far, and the loudest sample of the latest one.
    int64_t buffersMixed() const { return buffers_.load(); }
    float lastPeak() const { return lastPeak_.load(); }

  private:
    static void Callback(void* self, uint8_t* stream, int length);
    void Fill(float* stream, int frames);

    uint32_t device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::string error_;
    std::unique_ptr<VoiceMixer> mixer_;
    std::vector<float> mono_;  // audio thread only; sized at open
    std::atomic<int64_t> buffers_{0};
    std::atomic<float> lastPeak_{0};
};

}  // namespace engine
