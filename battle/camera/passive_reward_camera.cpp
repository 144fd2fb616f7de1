#include "battle/camera/passive_reward_camera.h"

#include "engine/input/screen.h"

namespace Tovarin {

void PassiveRewardCamera::OnEnable() {
    engine::Camera* view = rewardCamera.get();
    if (!view) return;
    // In floats: whole-number division would make every phone and tablet alike.
    float shape = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    view->set_fieldOfView(shape < fovToggleValue ? tabletFov : defaultFov);
}

}  // namespace Tovarin
