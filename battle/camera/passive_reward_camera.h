#pragma once

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Tovarin {

// Fits the idle-mine preview camera to the screen shape: screens less elongated than fovToggleValue
// (height over width; tablets) get tabletFov, the others defaultFov.
class PassiveRewardCamera : public engine::Behaviour {
  public:
    float defaultFov = 60.0f;
    float tabletFov = 60.0f;
    float fovToggleValue = 0.0f;
    engine::Ref<engine::Camera> rewardCamera;

  protected:
    void OnEnable() override;
};

}  // namespace Tovarin
