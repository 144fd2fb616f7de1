/*
 * Plays out squad drags, taps and drops, either through scripted pointer input or by calling an
 * item's event handlers directly, and checks where the squad ends up. Each case builds its own
 * EditorWorld, fills cells or adds owned items, performs the gesture and steps the game. It then
 * compares the cells, the inventory, the list items and the drag target. Several tests also read
 * the saved files and count live units, so a move that looks right in memory but is not written,
 * or that leaves a preview behind, still fails.
 */
#include "meta/editor/squad_info_ui.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "meta/editor/army_move_journal.h"
#include "meta/editor/editor_test_fixture.h"

namespace Tovarin::editor_test {
namespace {

// Both routes must give the same result: two level 2 swordsmen become one level 3 in cell 8. The
// panel route already has its item, while the cell route gets one only once the press on the cell
// has been processed.
TEST(SquadInfoUI, TwoLevelTwoSquadsMergeIntoOneLevelThreeWithOneUpgraded) {
    struct Case {
        const char* name;
        bool fromCell;
    };
    for (const Case& c : {Case{"from the panel", false}, Case{"from a cell", true}}) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        ArmyCell* target = world.game.ours.field->armyCells[8].get();
        target->Setup(Squad(world.game.swordsman, 2), true);
        // Counted rather than flagged, so a merge that raises Upgraded twice fails as well as one
        // that never raises it.
        int upgraded = 0;
        std::string merged;
        auto count = [&](SquadInfoUI*, const Squad& squad) {
            ++upgraded;
            merged = squad.squadInfo->name() + " " + std::to_string(squad.level);
        };
        if (c.fromCell) {
            ArmyCell* source = world.game.ours.field->armyCells[20].get();
            source->Setup(Squad(world.game.swordsman, 2), true);
            world.game.Step();
            engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(20));
            world.game.Step();
            auto* item = SquadInfoUI::DragTarget();
            // Stops the test before the null pointer is used on the next line. The handler has to
            // be attached here, after the press has produced the dragged item and before the
            // release that merges it.
            ASSERT_NE(item, nullptr);
            item->Upgraded.Add(count);
            engine::InputScript::MovePointer(engine::InputScript::leftMouse, world.ScreenOf(8));
            world.game.Step();
            engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
            world.game.Step();
            // "-" is how Describe shows an empty cell. The panel route has no source cell, so this
            // is checked in this branch alone.
            EXPECT_EQ(ArmyWorld::Describe(source), "-");
        } else {
            SquadInfoUI* item = world.AddOwned(world.game.swordsman, 2);
            item->Upgraded.Add(count);
            world.DragItem(item, world.ScreenOf(8));
        }
        EXPECT_EQ(ArmyWorld::Describe(target), "Swordsman 3");
        EXPECT_EQ(upgraded, 1);
        EXPECT_EQ(merged, "Swordsman 3");
        // The dragged squad is used up by the merge, so neither route may leave it among the owned
        // squads.
        EXPECT_EQ(world.Inventory(), "");
        EXPECT_TRUE(world.Items().empty()) << "neither the item nor its greyed copy is left";
        EXPECT_EQ(world.manager->currentSqudUI.get(), nullptr);
        EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
        std::string saved = world.folder.ReadArmyFile();
        // Matches the exact text, with no spaces and the name before the level, so a change of the
        // file's layout breaks this check too.
        EXPECT_NE(saved.find(R"({"name":"Swordsman","level":3})"), std::string::npos) << saved;
        // Searches the whole file, so a stale level 2 squad is caught wherever it was written.
        EXPECT_EQ(saved.find(R"("level":2)"), std::string::npos) << saved;
        // The merged squad in cell 8 is the only one left, so its units must account for every
        // live unit.
        EXPECT_EQ(EditorWorld::LiveUnits(), static_cast<int>(ArmyWorld::UnitsOf(target).size()))
            << "the preview units went back to the pool";
    }
}

// The two distances lie on either side of the hold distance: a move of 11 turns the press into a
// scroll, a move of 9 still counts as holding and ends in a pick-up.
TEST(SquadInfoUI, APressThatMovesFurtherThanTheHoldDistanceScrollsInsteadOfPickingUp) {
    struct Case {
        float moved;
        SquadDragState state;
        bool pickedUp;
    };
    for (const Case& c : {Case{11, SquadDragState::Scrolling, false}, Case{9, SquadDragState::Hold, true}}) {
        SCOPED_TRACE(c.moved);
        EditorWorld world;
        SquadInfoUI* item = world.AddOwned(world.game.archer, 0);
        engine::PointerEventData press = world.Event(EditorWorld::OverPanel());
        item->OnInitializePotentialDrag(press);
        engine::PointerEventData move = world.Event(EditorWorld::OverPanel() + engine::Vector2(c.moved, 0));
        item->OnDrag(move);
        // OnDrag settles the state at once, so it is read before the game runs. Whether the item
        // is picked up is read after the step below.
        EXPECT_EQ(item->dragState, c.state);
        world.game.Step(2);
        // Three signs of a pick-up have to agree: the item's own flag, its preview squad and the
        // manager's current item. In the scrolling case all three stay unset.
        EXPECT_EQ(item->isDragging, c.pickedUp);
        EXPECT_EQ(static_cast<bool>(item->squadView), c.pickedUp);
        EXPECT_EQ(world.manager->currentSqudUI.get() == item, c.pickedUp);
        engine::PointerEventData release = world.Event(EditorWorld::OverPanel());
        // Released over the panel, so even the picked-up item goes back to where it was and the
        // state returns to None in both cases.
        item->OnPointerUp(release);
        world.game.Step();
        EXPECT_EQ(item->dragState, SquadDragState::None);
        EXPECT_EQ(world.Inventory(), "Archer 0") << "no case changes what is owned";
    }
}

TEST(SquadInfoUI, ATapFillsTheFirstFreeCellAndDoesNothingWithAFullField) {
    struct Case {
        const char* name;
        int freeCell;  // -1: none
    };
    for (const Case& c : {Case{"full field", -1}, Case{"cell 17 free", 17}}) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        // With freeCell at -1 no index matches and every cell is filled; with 17 that one cell is
        // skipped. The false matters here: the full-field case expects no army file, so filling
        // the cells must not write one.
        for (int i = 0; i < army_test::kCells; ++i)
            if (i != c.freeCell)
                world.game.ours.field->armyCells[i]->Setup(Squad(world.game.swordsman, 0), false);
        // Differs from the fillers in both name and level, so finding it in cell 17 shows that the
        // tap put it there.
        SquadInfoUI* item = world.AddOwned(world.game.archer, 1);
        // Created before the tap, so that it catches what the click handler logs.
        engine::CapturingLogSink sink;
        engine::PointerEventData tap = world.Event(EditorWorld::OverPanel());
        item->OnPointerClick(tap);
        world.game.Step();
        // A refused tap must leave everything alone: the squad is still owned, its item is still
        // listed and nothing has been saved.
        if (c.freeCell < 0) {
            EXPECT_EQ(world.Inventory(), "Archer 1");
            EXPECT_EQ(world.Items().size(), 1u);
            EXPECT_FALSE(world.folder.HasArmyFile());
        } else {
            EXPECT_EQ(ArmyWorld::Describe(world.game.ours.field->armyCells[17].get()), "Archer 1");
            EXPECT_EQ(world.Inventory(), "");
            EXPECT_TRUE(world.Items().empty());
            EXPECT_TRUE(sink.Contains("Click"));
        }
    }
}

TEST(SquadInfoUI, ADropOverNothingReturnsTheSquadWhereItCameFrom) {
    struct Case {
        const char* name;
        bool fromCell;
        bool panelShown;
    };
    const Case cases[] = {
        {"from the panel, panel shown", false, true},
        {"from the panel, panel hidden", false, false},
        {"from a cell, panel shown", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        // A second owned squad that takes no part in the drag. It must survive each case, and it
        // gives the sibling index checked below a neighbour to be measured against.
        SquadInfoUI* other = world.AddOwned(world.game.archer, 0);
        ArmyCell* source = world.game.ours.field->armyCells[3].get();
        if (c.fromCell) {
            source->Setup(Squad(world.game.swordsman, 1), true);
            world.game.Step();
            engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(3));
            world.game.Step();
            ASSERT_NE(SquadInfoUI::DragTarget(), nullptr);
            engine::InputScript::MovePointer(engine::InputScript::leftMouse, EditorWorld::OverNothing());
            world.game.Step();
            if (!c.panelShown) world.panel->gameObject().SetActive(false);
            engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
            world.game.Step();
            EXPECT_EQ(ArmyWorld::Describe(source), "Swordsman 1");
            EXPECT_EQ(world.Inventory(), "Archer 0");
            EXPECT_EQ(world.Items().size(), 1u);
            EXPECT_EQ(EditorWorld::LiveUnits(), static_cast<int>(ArmyWorld::UnitsOf(source).size()));
        } else {
            SquadInfoUI* item = world.AddOwned(world.game.swordsman, 1);
            // Taken before the press, because the pick-up puts a greyed copy in the list. This is
            // the place the item has to return to.
            size_t place = item->transform().GetSiblingIndex();
            engine::PointerEventData press = world.Event(EditorWorld::OverPanel());
            item->OnInitializePotentialDrag(press);
            // No OnDrag is sent: holding the pointer still while the game steps is enough to pick
            // the item up.
            world.game.Step();
            ASSERT_TRUE(item->isDragging);
            // Hidden in the middle of the drag, so the item has to find its way back into a list
            // that is no longer active.
            if (!c.panelShown) world.panel->gameObject().SetActive(false);
            engine::PointerEventData release = world.Event(EditorWorld::OverNothing());
            item->OnPointerUp(release);
            world.game.Step();
            std::vector<SquadInfoUI*> items = world.Items();
            ASSERT_EQ(items.size(), 2u) << "the item is back and the greyed copy gone";
            // Being counted among the items is not enough: the parent must be the list itself and
            // the index the old one.
            EXPECT_EQ(&item->transform().parent()->gameObject(), &world.list->gameObject());
            EXPECT_EQ(item->transform().GetSiblingIndex(), place);
            EXPECT_NE(std::find(items.begin(), items.end(), other), items.end());
            EXPECT_EQ(world.Inventory(), "Archer 0,Swordsman 1");
            // No cell was filled in this branch, so a single live unit would already be a leftover
            // preview.
            EXPECT_EQ(EditorWorld::LiveUnits(), 0) << "no pooled preview left";
        }
        EXPECT_EQ(world.manager->currentSqudUI.get(), nullptr);
        EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
    }
}

// A drop on the panel touches two files: the squad has to leave the placed part of the army file
// and appear in the inventory file.
TEST(SquadInfoUI, ACellSquadDroppedOnThePanelMovesIntoTheInventory) {
    EditorWorld world;
    ArmyCell* source = world.game.ours.field->armyCells[5].get();
    source->Setup(Squad(world.game.archer, 0), true);
    world.game.Step();
    engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(5));
    world.game.Step();
    engine::InputScript::MovePointer(engine::InputScript::leftMouse, EditorWorld::OverPanel());
    world.game.Step();
    engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
    world.game.Step();
    EXPECT_EQ(ArmyWorld::Describe(source), "-");
    EXPECT_EQ(world.Inventory(), "Archer 0");
    EXPECT_EQ(world.Items().size(), 1u);
    std::string army = world.folder.ReadArmyFile();
    // Keeps the text before "foundSquads", so an archer named after that key does not count as
    // still placed. If the key is absent, find gives npos and substr keeps the whole text.
    std::string placed = army.substr(0, army.find("foundSquads"));
    EXPECT_EQ(placed.find("Archer"), std::string::npos) << army;
    // An unreadable file becomes empty text, so the check below fails with a message instead of
    // the test reading an empty optional.
    std::string inventory =
        engine::File::ReadAllText(world.folder.path + "/data/inventory.json").value_or("");
    EXPECT_NE(inventory.find(R"({"name":"Archer","level":0})"), std::string::npos) << inventory;
}

// A card grant fills the first empty cell, which can be the one a squad is being dragged from. The squad
// cannot go back there; it goes to the inventory, and the granted squad stays.
TEST(SquadInfoUI, ASquadWhoseCellWasFilledDuringTheDragGoesToTheInventory) {
    struct Case {
        const char* name;
        int granted;      // level of the granted swordsman (the dragged one is level 1)
        int releaseCell;  // -1: over nothing, -2: over the panel
        int sourceLevel;  // of the swordsman in the source cell after the release
        const char* inventoryAfter;
    };
    // The dragged squad is a level 1 swordsman. A granted level 0 cannot merge with it, so the
    // cell keeps 0 and the dragged one is owned. An equal level 1 merges only when the release is
    // on the cell itself, giving 2 there and nothing in the inventory; released over nothing, the
    // two stay apart.
    const Case cases[] = {
        {"other squad, released over nothing", 0, -1, 0, "Swordsman 1"},
        {"equal squad, released over nothing", 1, -1, 1, "Swordsman 1"},
        {"other squad, released on an unmergeable squad", 0, 7, 0, "Swordsman 1"},
        {"other squad, released over the panel", 0, -2, 0, "Swordsman 1"},
        {"equal squad, released on it: a merge", 1, 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        ArmyCell* source = world.game.ours.field->armyCells[0].get();
        ArmyCell* other = world.game.ours.field->armyCells[7].get();
        source->Setup(Squad(world.game.swordsman, 1), true);
        other->Setup(Squad(world.game.archer, 2), true);
        world.game.Step();
        engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(0));
        world.game.Step();
        ASSERT_NE(SquadInfoUI::DragTarget(), nullptr);
        // Stands in for the grant. It must come after the press has started the drag, otherwise it
        // would just replace the squad about to be picked up.
        source->Setup(Squad(world.game.swordsman, c.granted), true);
        // Cell 0 is a real target, used by the merge case, so the test is for 0 or above and only
        // negative values select the other places.
        engine::Vector2 to = c.releaseCell >= 0    ? world.ScreenOf(c.releaseCell)
                             : c.releaseCell == -1 ? EditorWorld::OverNothing()
                                                   : EditorWorld::OverPanel();
        engine::InputScript::MovePointer(engine::InputScript::leftMouse, to);
        world.game.Step();
        engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
        world.game.Step();
        // Decides both the expected number of list items and whether the inventory file is
        // searched.
        bool toInventory = *c.inventoryAfter != '\0';
        EXPECT_EQ(ArmyWorld::Describe(source), "Swordsman " + std::to_string(c.sourceLevel));
        EXPECT_EQ(ArmyWorld::Describe(other), "Archer 2");
        EXPECT_EQ(world.Inventory(), c.inventoryAfter);
        EXPECT_EQ(world.Items().size(), toInventory ? 1u : 0u);
        EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
        EXPECT_FALSE(ArmyMoveJournal::Read()) << "both documents written";
        std::string army = world.folder.ReadArmyFile();
        std::string placed = R"({"name":"Swordsman","level":)" + std::to_string(c.sourceLevel) + "}";
        EXPECT_NE(army.find(placed), std::string::npos) << army;
        if (toInventory) {
            std::string inventory =
                engine::File::ReadAllText(world.folder.path + "/data/inventory.json").value_or("");
            EXPECT_NE(inventory.find(R"({"name":"Swordsman","level":1})"), std::string::npos) << inventory;
        }
        // Both cells stay occupied in every case, so the units of the two together are all that
        // may be alive.
        EXPECT_EQ(EditorWorld::LiveUnits(),
                  static_cast<int>(ArmyWorld::UnitsOf(source).size() + ArmyWorld::UnitsOf(other).size()))
            << "no preview left";
    }
}

// The engine hears the pointer on the cells: pressed on one squad, moved onto an equal one, let go.
TEST(SquadInfoUI, APointerDragFromCellToCellMergesThroughTheCellsOwnMouseMessages) {
    EditorWorld world;
    ArmyCell* source = world.game.ours.field->armyCells[30].get();
    ArmyCell* target = world.game.ours.field->armyCells[31].get();
    source->Setup(Squad(world.game.archer, 1), true);
    target->Setup(Squad(world.game.archer, 1), true);
    world.game.Step();
    engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(30));
    world.game.Step();
    // Read between the press and the move: the cell itself must have taken the press and allowed
    // the drag.
    EXPECT_TRUE(source->canDrag);
    engine::InputScript::MovePointer(engine::InputScript::leftMouse, world.ScreenOf(31));
    world.game.Step();
    engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
    world.game.Step();
    EXPECT_EQ(ArmyWorld::Describe(source), "-");
    // Two level 1 archers merge into one of level 2, and the cell the drag began on is left empty.
    EXPECT_EQ(ArmyWorld::Describe(target), "Archer 2");
    EXPECT_EQ(SquadInfoUI::DragTarget(), nullptr);
}

}  // namespace
}  // namespace Tovarin::editor_test
