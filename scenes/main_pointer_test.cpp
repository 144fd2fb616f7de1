/*
 * Plays taps and drags through a whole running game and checks what they do to buttons, field
 * cells and inventory tiles. Each test starts on the home page, and OpenSetup taps through to the
 * battle setup and fills in field and type, which the cell and tile helpers depend on. Targets are
 * found by their current screen position, so the tests also cover where the controls are placed.
 * Results are read from the cells and the owned squads after the gesture's frames have run.
 */
#include "scenes/main_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

// The helpers share one game per test, and gestures advance it, so their order matters.
class MainPointerTest : public ::testing::Test {
  protected:
    // Feeds the gesture frame by frame until it is over.
    void Run(PointerGesture gesture) {
        while (gesture.Feed()) game.Step();
    }

    // Gives an empty string when there is no controller or no current state, so a comparison with
    // a page name fails instead of crashing.
    std::string Page() const {
        UIStateController* screens = UIStateController::Instance();
        UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
        return state ? state->name : "";
    }

    // Taps the page's button where it shows; false when it is not there.
    bool TapButton(const char* page, const char* name) {
        engine::Button* button = FindPageButton(*UIStateController::Instance(), page, name);
        if (!button) return false;
        Run(PointerGesture::Tap(ScreenPointOf(*button->gameObject().GetComponent<engine::RectTransform>())));
        return true;
    }

    // From the home page to the battle setup, by a tap on the play button.
    void OpenSetup() {
        // A failed ASSERT leaves only this helper, so tests that go on to use field or type check
        // HasFatalFailure after calling it.
        ASSERT_EQ(Page(), "HomePage");
        ASSERT_TRUE(TapButton("HomePage", MainScreens::kPlayButton));
        game.Step(30);
        ASSERT_EQ(Page(), "BattleSettingsPage");
        ASSERT_NE(ArmyManager::Instance(), nullptr);
        field = ArmyManager::Instance()->playerArmy.get();
        ASSERT_NE(field, nullptr);
        type = ArmyManager::Instance()->squadInfos.front();
    }

    // Valid only after OpenSetup has set field; the index is not checked.
    ArmyCell* Cell(int index) const { return field->armyCells[static_cast<size_t>(index)].get(); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
    engine::Vector2 PointOf(int cell) const {
        engine::Vector2 point;
        EXPECT_TRUE(ScreenPointOf(*Cell(cell), point));
        return point;
    }

    // An empty cell gives "-", otherwise the squad's name and level, so one string comparison
    // checks both.
    static std::string Describe(const ArmyCell* cell) {
        if (!cell->currentSquad) return "-";
        return cell->currentSquad->squadInfo->name() + " " + std::to_string(cell->currentSquad->level);
    }

    // Puts owned squads of these levels into the inventory, whose panel then shows their tiles; the tile
    // of the last level is returned.
    SquadInfoUI* AddTiles(const std::vector<int>& levels) {
        // Needs at least one level, since the last one picks the tile. That level should not be
        // owned already, or the tile returned may belong to an older squad.
        InventoryManager* inventory = InventoryManager::Instance();
        for (int level : levels) inventory->playerInventory->squads.push_back(Squad(type, level));
        inventory->SaveInventory();
        inventory->LoadInventory();
        game.Step();
        for (SquadInfoUI* tile :
             inventory->squadsContainer->gameObject().GetComponentsInChildren<SquadInfoUI>(false))
            if (tile->squad.level == levels.back()) return tile;
        return nullptr;
    }

    static int OwnedAtLevel(int level) {
        int count = 0;
        for (const Squad& squad : InventoryManager::Instance()->playerInventory->squads)
            if (squad.level == level) ++count;
        return count;
    }

    // Returns -1 on a full field, which is not an index Cell can take.
    int FirstEmptyCell() const {
        for (size_t i = 0; i < field->armyCells.size(); ++i)
            if (!field->armyCells[i]->currentSquad) return static_cast<int>(i);
        return -1;
    }

    MainGame game;
    ArmyFieldAbility* field = nullptr;
    SquadInfoPtr type;
};

TEST_F(MainPointerTest, APointerTapOnAButtonReachesItsClickHandler) {
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    int clicks = 0;
    engine::Button* buy =
        FindPageButton(*UIStateController::Instance(), "BattleSettingsPage", MainScreens::kBuyCardButton);
    ASSERT_NE(buy, nullptr);
    // Added before the page opens, so a stray click caused by the opening tap would be counted
    // too.
    buy->onClick.Add([&clicks] { ++clicks; });
    OpenSetup();
    ASSERT_TRUE(TapButton("BattleSettingsPage", MainScreens::kBuyCardButton));
    EXPECT_EQ(clicks, 1);
    // A tap beside the button clicks nothing.
    engine::Vector2 beside = ScreenPointOf(*buy->gameObject().GetComponent<engine::RectTransform>());
    // The button is 120 canvas units high, so 200 pixels above its centre is clear of it at any
    // scale below about 3.3.
    beside.y += 200;
    Run(PointerGesture::Tap(beside));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainPointerTest, APointerDragMergesTwoEqualSquadsOnThePlayersField) {
    OpenSetup();
    if (HasFatalFailure()) return;
    ArmyCell* target = Cell(24);
    ArmyCell* source = Cell(25);
    // Same type and same level make the pair mergeable; two squads of level 0 should become one of
    // level 1.
    target->Setup(Squad(type, 0), true);
    source->Setup(Squad(type, 0), true);
    game.Step();

    Run(PointerGesture::Drag(PointOf(25), PointOf(24), 1, 5));
    game.Step();
    EXPECT_EQ(Describe(source), "-");
    EXPECT_EQ(Describe(target), type->name() + " 1");
    // Dropping must also end the drag, leaving no target or picked-up tile for the next gesture.
    EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
    EXPECT_EQ(InventoryManager::Instance()->currentSqudUI.get(), nullptr);
}

TEST_F(MainPointerTest, AnInventoryTileIsTappedIntoTheFirstFreeCellOrDraggedOntoACell) {
    struct Case {
        const char* name;
        bool drag;
    };
    // Both cases run in the same game, so the second starts with what the first left in the
    // inventory.
    for (const Case& c : {Case{"tap", false}, Case{"drag", true}}) {
        SCOPED_TRACE(c.name);
        OpenSetup();
        if (HasFatalFailure()) return;
        // Two tiles side by side: the finger picks the second.
        SquadInfoUI* tile = AddTiles({1, 2});
        ASSERT_NE(tile, nullptr);
        // Counted after adding the tiles, because the first case leaves its level 1 squad behind
        // and the second adds another.
        int keptBefore = OwnedAtLevel(1);
        // A tap lets the game choose the cell, so the expected one is worked out before the tap
        // fills it; the drag names cell 24 itself.
        int expected = c.drag ? 24 : FirstEmptyCell();
        ASSERT_EQ(Describe(Cell(expected)), "-");
        engine::Vector2 at = ScreenPointOf(*tile->GetComponent<engine::RectTransform>());
        // The drag takes 22 frames: a press, 12 held, 8 moves and a release.
        if (c.drag) {
            // Held still past the pick-up delay, then carried onto the cell.
            Run(PointerGesture::Drag(at, PointOf(expected), 12, 8));
        } else {
            Run(PointerGesture::Tap(at));
        }
        game.Step();
        EXPECT_EQ(Describe(Cell(expected)), type->name() + " 2");
        // The squad must move rather than be copied: once it stands on the field, the inventory no
        // longer holds it.
        EXPECT_EQ(OwnedAtLevel(2), 0);
        EXPECT_EQ(OwnedAtLevel(1), keptBefore) << "the other tile's squad stays in the inventory";
        EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
        // Back home for the next case.
        ASSERT_TRUE(TapButton("BattleSettingsPage", MainScreens::kBackButton));
        game.Step(30);
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
