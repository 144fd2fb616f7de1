#pragma once

#include "engine/core/game_object.h"

namespace Tovarin {

// On a panel: every time the panel is shown it asks the SDK bridge for a full-screen video (the bridge
// decides whether one is due).
class TextComponentsCleaner final : public engine::Behaviour {
  public:
    // Authoring switch: turning it on makes every text below (hidden ones too) stop catching pointers,
    // then turns itself off again.
    void SetClean(bool value);
    bool clean() const { return clean_; }

  protected:
    void OnEnable() override;

  private:
    bool clean_ = false;
};

// A leftover debug button of the mediation network: it removes itself as soon as it exists.
class MediationDebugButton final : public engine::Behaviour {
  public:
    void OnClick() {}

  protected:
    void Awake() override;
};

}  // namespace Tovarin
