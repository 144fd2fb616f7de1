/*
 * Checks an army cell inside a battle world with a player field and an enemy field: what Setup
 * spawns and gives back, which finger a screen position belongs to, and when a press becomes a
 * drag. Each test runs a table of cases against one shared world, so the cases put back what they
 * change. For drags, a recording handler takes the editor's place and its list of calls is
 * compared in order.
 */
#include "battle/army/army_cell.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/army/army_field_test_fixture.h"
#include "battle/testing/recording_drag_handler.h"
#include "engine/input/input.h"

namespace Tovarin::army_test {
namespace {

// Reads whom a spawned unit would attack. The unit must carry a StandInAttack, since the result of
// GetAbility is used without a check.
std::vector<CharactersGroupPtr> SidesOf(Character* character) {
    return character->GetAbility<StandInAttack>()->sides;
}

TEST(ArmyCell, SetupSpawnsTheSquadAtTheCellOnTheFieldsSideAgainstItsEnemies) {
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    struct Case {
        const char* name;
        ArmyWorld::Team* team;
        SquadInfoPtr type;
        int level;
        std::string objectName;
        std::vector<engine::Vector3> offsets;  // unit places relative to the cell, in spawn order
        CharactersGroupPtr side, foe;
    };
    const std::vector<Case> cases = {
        {"player",
         &game.ours,
         game.swordsman,
         1,
         "Swordsman [1]",
         {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
         game.playerSide,
         game.enemySide},
        {"enemy",
         &game.theirs,
         game.archer,
         0,
         "Archer [0]",
         // The enemy's field is turned half round.
         {{0, 0, 1}, {0, 0, -1}},
         game.enemySide,
         game.playerSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmyCell* cell = c.team->field->CellAt(2, 3);
        ASSERT_NE(cell, nullptr);
        cell->Setup(Squad(c.type, c.level), false);
        game.Step();

        engine::GameObject* object = cell->currentSquadObject.get();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->name(), c.objectName);
        EXPECT_EQ(object->transform().parent(), &cell->transform());
        EXPECT_EQ(object->transform().position(), cell->transform().position());
        EXPECT_EQ(ArmyWorld::Describe(cell), c.type->name() + " " + std::to_string(c.level));
        std::vector<Character*> units = ArmyWorld::UnitsOf(cell);
        ASSERT_EQ(units.size(), c.offsets.size());
        for (size_t i = 0; i < units.size(); ++i) {
            // The offsets are along the world's axes, not the cell's, so the half turn of the
            // enemy's field already has to be worked into the archers' row of the table.
            EXPECT_EQ(units[i]->transform().position(), cell->transform().position() + c.offsets[i]);
            EXPECT_EQ(units[i]->group, c.side);
            EXPECT_EQ(SidesOf(units[i]), std::vector<CharactersGroupPtr>{c.foe});
            EXPECT_EQ(units[i]->Level(), c.level);
            // Only equality with the first unit is checked: the squad shares one id, whatever its
            // value.
            EXPECT_EQ(units[i]->SquadID(), units[0]->SquadID());
            EXPECT_TRUE(units[i]->IsLifetimeInitialized());
        }
    }
}

TEST(ArmyCell, SetupWithoutATypeEmptiesTheCellAndGivesTheUnitsBack) {
    TempDataFolder folder;
    ArmyWorld game;
    game.Step();
    struct Case {
        const char* name;
        std::optional<Squad> squad;
        std::string after;
        size_t units;
    };
    const std::vector<Case> cases = {
        {"none", std::nullopt, "-", 0},
        {"a squad without type", Squad(), "-", 0},
        {"another squad", Squad(game.archer, 0), "Archer 0", 2},
    };
    const engine::Template& swordsmen = game.swordsman->template_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmyCell* cell = game.ours.field->CellAt(0, 0);
        // Every case starts from the same three swordsmen, so only the second Setup differs.
        cell->Setup(Squad(game.swordsman, 1), false);
        game.Step();
        // Kept apart from the cell, which drops its own reference, to see later that the object
        // itself is gone.
        engine::Ref<engine::GameObject> old = cell->currentSquadObject;
        std::vector<Character*> oldUnits = ArmyWorld::UnitsOf(cell);
        // Counted while the swordsmen are on the field, so the rise of 3 after the next Setup is
        // exactly this squad coming back.
        std::int64_t waiting = LifetimeManagement::LifetimePool::WaitingCount(swordsmen);

        cell->Setup(c.squad, false);
        EXPECT_EQ(ArmyWorld::Describe(cell), c.after);
        EXPECT_EQ(LifetimeManagement::LifetimePool::WaitingCount(swordsmen), waiting + 3);
        // Checked before the world steps: the units end their life within Setup itself, whereas
        // the old object is checked for destruction only after a step.
        for (Character* unit : oldUnits) EXPECT_FALSE(unit->IsLifetimeInitialized());
        game.Step();
        EXPECT_FALSE(old) << "the old squad object is destroyed";
        EXPECT_EQ(ArmyWorld::UnitsOf(cell).size(), c.units);
        EXPECT_EQ(static_cast<bool>(cell->currentSquadObject), c.units > 0);
        // Takes the archers of the last case off again, so that no case leaves units on the shared
        // field.
        cell->Setup(std::nullopt, false);
    }
}

TEST(ArmyCell, PointerIdIsTheNearestFingerAndPositionFallsBackToTheMouse) {
    TempDataFolder folder;
    ArmyWorld game;
    engine::InputScript::MovePointer(engine::InputScript::leftMouse, {5, 6});
    game.Step();
    // With no finger down the id is kNoPointer, and asking for finger 3 gives the mouse at (5, 6).
    EXPECT_EQ(ArmyCell::GetPointerID({50, 50, 0}), ArmyCell::kNoPointer);
    EXPECT_EQ(ArmyCell::GetPointerPosition(3), engine::Vector3(5, 6, 0));

    engine::InputScript::PressPointer(4, {100, 100});
    engine::InputScript::PressPointer(9, {300, 100});
    game.Step();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    struct Case {
        engine::Vector3 at;
        int finger;
    };
    // From (290, 120) finger 9 is about 22 away and finger 4 about 191, so 9 is chosen. (200, 100)
    // is 100 from both, and the tie goes to finger 4, the first touch.
    for (const Case& c : {Case{{290, 120, 0}, 9}, Case{{110, 90, 0}, 4}, Case{{200, 100, 0}, 4}}) {
        SCOPED_TRACE(c.at.x);
        EXPECT_EQ(ArmyCell::GetPointerID(c.at), c.finger);
    }
    EXPECT_EQ(ArmyCell::GetPointerPosition(9), engine::Vector3(300, 100, 0));
    // No such finger: the mouse, which follows the first finger.
    EXPECT_EQ(ArmyCell::GetPointerPosition(5), engine::Vector3(100, 100, 0));
}

TEST(ArmyCell, APressHandsThePlacedSquadToTheEditorOnlyWhileTheArmyMayBeEdited) {
    TempDataFolder folder;
    ArmyWorld game;
    auto* controller = engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
    RecordingDragHandler handler;
    ArmyCell::SetDragHandler(&handler);
    game.Step();
    struct Case {
        const char* name;
        bool canControlArmy, placed, accept, interactable;
        std::vector<std::string> calls;
        bool canDrag;
    };
    const std::vector<Case> cases = {
        {"drag", true, true, true, true, {"Begin Swordsman", "Drag", "End"}, true},
        {"army locked by the page", false, true, true, true, {}, false},
        {"empty cell", true, false, true, true, {}, false},
        {"editor declines", true, true, false, true, {"Begin Swordsman"}, false},
        {"cell not interactable", true, true, true, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArmyCell* cell = game.ours.field->CellAt(3, 3);
        cell->Setup(c.placed ? std::optional<Squad>(Squad(game.swordsman, 0)) : std::nullopt, false);
        game.Step();
        controller->canControlArmy = c.canControlArmy;
        // The flag is set without SetInteractable, so the collision box stays as it was and the
        // refusal must come from the check in OnMouseDown.
        cell->interactable = c.interactable;
        handler.accept = c.accept;
        handler.calls.clear();
        // Starts from the opposite of the expected value, so the press has to write canDrag in
        // every case, also when it refuses the drag.
        cell->canDrag = !c.canDrag;

        cell->OnMouseDown();
        // The move and the release are sent even after a refused press; the short call lists show
        // that the cell does not pass them on.
        cell->OnMouseDrag();
        cell->OnMouseUp();
        EXPECT_EQ(handler.calls, c.calls);
        EXPECT_EQ(cell->canDrag, c.canDrag);
        // A placed squad stays in the cell unless the drag began; a cell that was empty has
        // nothing to keep.
        bool keeps = c.placed && !c.canDrag;
        EXPECT_EQ(ArmyWorld::Describe(cell), keeps ? "Swordsman 0" : "-");
        EXPECT_EQ(static_cast<bool>(cell->currentSquadObject), keeps);
        cell->interactable = true;
    }
    EXPECT_FALSE(folder.HasArmyFile()) << "picking a squad up saves nothing";
}

}  // namespace
}  // namespace Tovarin::army_test
