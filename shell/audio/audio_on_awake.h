#pragma once

#include "engine/core/game_object.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// Plays its group once, on its first frame.
class AudioOnAwake final : public engine::Behaviour {
  public:
    AudioClipsGroupPtr audioClipsGroup;

  protected:
    void Start() override;
};

}  // namespace Tovarin
