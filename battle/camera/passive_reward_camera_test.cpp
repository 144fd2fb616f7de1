/*
 * Switches one holder object off and on for each screen size and checks which field of view the
 * enabling gives the camera.
 */
#include "battle/camera/passive_reward_camera.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"

namespace Tovarin {
namespace {

class PassiveRewardCameraTest : public ::testing::Test {
  protected:
    engine::Player player;
};

TEST_F(PassiveRewardCameraTest, TheScreenShapeChoosesTheFieldOfViewWhenEnabled) {
    struct Case {
        const char* name;
        int width, height;
        float fov;
    };
    // Toggle at 1.5 (height over width).
    const Case cases[] = {
        {"tall phone", 1080, 2340, 60.0f},         {"16:9 phone", 1080, 1920, 60.0f},
        {"just at the toggle", 1000, 1500, 60.0f}, {"4:3 tablet", 1536, 2048, 75.0f},
        {"landscape", 1920, 1080, 75.0f},
    };
    engine::GameObject* preview = engine::GameObject::Create("MineCamera");
    auto* view = preview->AddComponent<engine::Camera>();
    engine::GameObject* holder = engine::GameObject::Create("PassiveRewardCamera");
    // The holder is inactive before the component is added, so OnEnable first runs once the fields
    // below are set.
    holder->SetActive(false);
    auto* fitter = holder->AddComponent<PassiveRewardCamera>();
    fitter->tabletFov = 75.0f;
    fitter->fovToggleValue = 1.5f;
    fitter->rewardCamera = view;
    // The comparison is strict: 1500 / 1000 equals the toggle and keeps 60, while 2048 / 1536 is
    // about 1.33 and gets 75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetResolution(c.width, c.height);
        // 10 is neither of the two answers, so a value left by the previous case cannot pass.
        view->set_fieldOfView(10.0f);
        holder->SetActive(true);
        EXPECT_FLOAT_EQ(view->fieldOfView(), c.fov);
        holder->SetActive(false);
    }
}

}  // namespace
}  // namespace Tovarin
