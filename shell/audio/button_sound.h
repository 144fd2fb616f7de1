#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// Plays a click sound through the audio manager whenever the button on its own object is clicked.
class ButtonSound final : public engine::Behaviour {
  public:
    AudioClipPtr audioClip;
    // Taken from the own object when created.
    engine::Ref<engine::Button> button;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlayClick();
};

}  // namespace Tovarin
