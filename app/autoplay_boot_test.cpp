#include "app/autoplay_boot.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "scenes/testing/boot_game.h"
#include "scenes/testing/main_game.h"
#include "shell/boot/gdpr_window.h"
#include "shell/boot/loading_scene.h"

namespace Tovarin {
namespace {

// A new install: the main job taps through the consent window and the first-run panels like a player,
// then plays its battle as it always did.
TEST(AutoplayBoot, AFirstRunAcceptsThePanelsAndPlaysOn) {
    Scenes::BootGame game;
    std::ostringstream out;
    Autoplay::Options options;
    options.battles = 1;
    options.frameTime = Scenes::BootGame::kFrame;
    ASSERT_EQ(Autoplay(*game.player, options, out).Run(), 0) << out.str();
    EXPECT_EQ(game.settings.GetInt(LoadingScene::kFirstPlayKey, 0), 1);
    EXPECT_EQ(game.settings.GetInt(GDPRWindow::kAcceptedKey, 0), 1);
    EXPECT_NE(out.str().find("Battle 1: level 1,"), std::string::npos) << out.str();
}

// Without a boot scene (the main scene loaded directly) there is nothing to do.
TEST(AutoplayBoot, WithoutABootSceneItGoesOnAtOnce) {
    Scenes::MainGame game;
    std::ostringstream out;
    EXPECT_EQ(AutoplayBoot::Run(*game.player, Scenes::MainGame::kFrame, {}, out), AutoplayBoot::kGoOn);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace Tovarin
