// The pages' controls follow the screen: on a screen of another size than the canvas's reference (a
// window), the inventory and the button bar stay at its edges, off the field, and a drag of a squad onto
// an equal one merges them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/editor/inventory_panel.h"
#include "scenes/framework_boot.h"
#include "scenes/main_pointer.h"
#include "scenes/main_scene.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

void Play(MainGame& game, PointerGesture gesture) {
    while (gesture.Feed()) game.Step();
}

TEST(MainPointerScreenSizeTest, ADragMergesOnAScreenOfAnotherSize) {
    // A window's sizes: smaller than the reference, and wider.
    for (engine::Vector2 size : {engine::Vector2(1280, 720), engine::Vector2(2560, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        // The window gives the screen its size before the main scene is built.
        MainGame game(false);
        game.player = std::make_unique<engine::Player>();
        engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        RegisterAllTypes();
        BootFramework();
        RegisterMainScene(game.player->scenes());
        game.player->scenes().LoadScene(kMainSceneName);
        game.Step(MainGame::kStartFrames);
        engine::Button* play = PageButton("HomePage", MainScreens::kPlayButton);
        ASSERT_NE(play, nullptr);
        engine::Vector2 at = ScreenPointOf(*play->gameObject().GetComponent<engine::RectTransform>());
        EXPECT_LT(at.x, size.x);
        EXPECT_LT(at.y, size.y * 0.2f);
        Play(game, PointerGesture::Tap(at));
        WaitFor(game, "BattleSettingsPage");
        if (::testing::Test::HasFatalFailure()) return;
        // The saved army takes its cells first.
        game.Step(30);

        ArmyFieldAbility* field = ArmyManager::Instance()->playerArmy.get();
        auto type = ArmyManager::Instance()->squadInfos.front();
        ArmyCell* target = field->armyCells[24].get();
        ArmyCell* source = field->armyCells[25].get();
        target->Setup(Squad(type, 0), true);
        source->Setup(Squad(type, 0), true);
        game.Step();
        engine::Vector2 from;
        engine::Vector2 to;
        ASSERT_TRUE(ScreenPointOf(*source, from));
        ASSERT_TRUE(ScreenPointOf(*target, to));
        auto* panel = InventoryPanel::Instance()->GetComponent<engine::RectTransform>();
        EXPECT_FALSE(panel->RectangleContainsScreenPoint(from));
        EXPECT_FALSE(panel->RectangleContainsScreenPoint(to));

        Play(game, PointerGesture::Drag(from, to, 1, 5));
        game.Step();
        EXPECT_FALSE(source->currentSquad.has_value());
        ASSERT_TRUE(target->currentSquad.has_value());
        EXPECT_EQ(target->currentSquad->level, 1);
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
