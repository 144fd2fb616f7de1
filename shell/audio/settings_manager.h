#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace Tovarin {

// The sound settings panel: one toggle for effects, one for music. A toggle writes the held settings
// record, refreshes the mixer volumes and writes "/settings.json" at once.
class SettingsManager final : public engine::Behaviour {
  public:
    // One on/off switch with its button and the icon that shows its state.
    class Option {
      public:
        bool _enable = false;
        std::string enableIcon;
        std::string disableIcon;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Button> button;
        // Raised by Toggle with the new state.
        engine::Event<bool> OnToggle;

        bool Enable() const { return _enable; }
        // Stores the state and shows its icon.
        void SetEnable(bool value);
        // Inverts the state and raises OnToggle.
        void Toggle();
    };

    Option SFXOption;
    Option MusicOption;

    // The panel in the loaded scenes, looked up by type until one is found, then kept for the game.
    static SettingsManager* Instance();

    void SetSFX(bool enable);
    void SetMusic(bool enable);

  protected:
    void Awake() override;
    void Start() override;

  private:
    static void Save();
};

}  // namespace Tovarin
