#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Tovarin {

class UIPanel;
class UIStateController;

// A button inside a panel that fires a screen trigger through the controller (so the switch lock
// applies). It is interactable only while its panel is revealed, and a click counts only while the
// panel is open.
class UIPanelButton : public engine::Behaviour {
  public:
    // The trigger to fire.
    std::string openPanelName;
    // The button on the same object when not set.
    engine::Ref<engine::Button> button;
    // The nearest controller above when not set.
    engine::Ref<UIStateController> uiStateController;
    // The click handler is attached.
    bool isActive = false;
    // While set, Activate attaches no handler.
    bool lockAutoActivate = false;
    std::shared_ptr<const engine::AudioClip> onClickSFX;

    using ClickSoundPlayer = std::function<void(const std::shared_ptr<const engine::AudioClip>&)>;
    // What plays the click sounds of the current game's buttons at once. The scene installs it; until
    // then clicks are silent. Without a game nothing is kept.
    static void SetPlaySFX(ClickSoundPlayer playSFX);

    void Activate();
    void Deactivate();
    void OnButtonClick();

    // The panel whose state the clicks follow: the nearest one from this object upward.
    UIPanel* panel() const { return panel_.get(); }

  protected:
    void Awake() override;

  private:
    void OnPanelClosed(UIPanel* panel);
    void OnPanelRevealed(UIPanel* panel);
    void PlayClickSound();

    engine::Ref<UIPanel> panel_;
};

}  // namespace Tovarin
