#include "meta/editor/army_move_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "meta/editor/editor_test_fixture.h"

namespace Tovarin::editor_test {
namespace {

std::string InventoryFile(const EditorWorld& world) {
    return engine::File::ReadAllText(world.folder.path + "/data/inventory.json").value_or("");
}

// The second write of a move fails (as if the game died there): the documents on disk then hold the
// squad twice, never not at all, and the next start removes the copy.
TEST(ArmyMoveJournal, ASecondWriteThatNeverHappensLeavesADuplicateTheNextStartRemoves) {
    struct Case {
        const char* name;
        bool intoField;
    };
    for (const Case& c : {Case{"panel to cell", true}, Case{"cell to panel", false}}) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        InstallArmyEditorHooks(*world.manager);
        ArmyCell* cell = world.game.ours.field->armyCells[5].get();
        if (c.intoField) {
            world.AddOwned(world.game.archer, 0);
            world.manager->SaveInventory();
        } else {
            cell->Setup(Squad(world.game.archer, 0), true);
            world.manager->SaveInventory();
        }
        world.game.Step();
        // The document written second cannot be replaced.
        const char* second = c.intoField ? "/data/inventory.json" : "/data/army.json";
        std::filesystem::remove(world.folder.path + second);
        std::filesystem::create_directories(world.folder.path + second);

        if (c.intoField) {
            world.DragItem(world.Items().front(), world.ScreenOf(5));
        } else {
            engine::InputScript::PressPointer(engine::InputScript::leftMouse, world.ScreenOf(5));
            world.game.Step();
            engine::InputScript::MovePointer(engine::InputScript::leftMouse, EditorWorld::OverPanel());
            world.game.Step();
            engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
            world.game.Step();
        }
        std::filesystem::remove(world.folder.path + second);
        std::string army = world.folder.ReadArmyFile();
        std::string inventory = InventoryFile(world);
        if (!c.intoField)
            army = "";  // the field write failed: the file is gone, the old one is restored below
        EXPECT_TRUE(engine::SettingsStore::Current().HasKey(ArmyMoveJournal::kKey))
            << "the note outlives the crash";

        // Restart from the documents: the first write is on disk, the second is not.
        if (c.intoField) {
            EXPECT_NE(army.substr(0, army.find("foundSquads")).find("Archer"), std::string::npos);
            world.folder.WriteArmyFile(army);
            std::ofstream(world.folder.path + second)
                << R"({"squads":[{"name":"Archer","level":0}],"heroes":[]})";
        } else {
            EXPECT_NE(inventory.find("Archer"), std::string::npos);
            std::vector<std::string> cells(49, R"({"name":"","level":-1})");
            cells[5] = R"({"name":"Archer","level":0})";
            std::string text = "{\"squads\":[";
            for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
            world.folder.WriteArmyFile(text + R"(],"foundSquads":[]})");
        }
        world.game.manager->armyData = SaveManager::LoadArmyFields();
        world.game.manager->LoadPlayerArmy();
        EXPECT_EQ(ArmyWorld::Describe(cell), "Archer 0") << "the field as it was on disk";
        world.manager->LoadInventory();
        EXPECT_EQ(ArmyWorld::Describe(cell), c.intoField ? "Archer 0" : "-");
        EXPECT_EQ(world.Inventory(), c.intoField ? "" : "Archer 0");
        EXPECT_FALSE(engine::SettingsStore::Current().HasKey(ArmyMoveJournal::kKey));
        std::string fixedArmy = world.folder.ReadArmyFile();
        EXPECT_EQ(fixedArmy.substr(0, fixedArmy.find("foundSquads")).find("Archer") != std::string::npos,
                  c.intoField);
        EXPECT_EQ(InventoryFile(world).find("Archer") != std::string::npos, !c.intoField);
    }
}

TEST(ArmyMoveJournal, ANoteRoundTripsAndGarbageIsRejected) {
    PendingArmyMove move{12, "Archer", 1, "Archer", 0, 2, 1};
    EXPECT_EQ(ArmyMoveJournal::Parse(ArmyMoveJournal::Format(move)), move);
    for (const char* bad :
         {"", "1|a|0|b|0|1", "x|a|0|b|0|1|0", "1|a|0||0|1|0", "-1|a|0|b|0|1|0", "1|a b|0|b|0|1|0",
          "1|a|-1|b|0|1|0", "1|a|100|b|0|1|0", "1|a|0|b|-2|1|0", "1|a|0|b|100|1|0"})
        EXPECT_EQ(ArmyMoveJournal::Parse(bad), std::nullopt) << bad;
    // An empty cell's level is not read.
    PendingArmyMove emptied{3, "", -1, "Archer", 4, 0, 1};
    EXPECT_EQ(ArmyMoveJournal::Parse(ArmyMoveJournal::Format(emptied)), emptied);
}

// A crash between the two writes leaves one document updated; the next load finishes the move.
TEST(ArmyMoveJournal, TheNextLoadRemovesTheDuplicateAnInterruptedMoveLeft) {
    struct Case {
        const char* name;
        bool intoField;
    };
    for (const Case& c : {Case{"into the field, inventory not written", true},
                          Case{"out of the field, field not written", false}}) {
        SCOPED_TRACE(c.name);
        EditorWorld world;
        InstallArmyEditorHooks(*world.manager);
        ArmyCell* cell = world.game.ours.field->armyCells[4].get();
        // The state on disk after the first write of the move: the squad is in both documents.
        cell->Setup(Squad(world.game.archer, 0), true);
        world.game.ours.inventory->squads = {Squad(world.game.archer, 0), Squad(world.game.archer, 0)};
        world.manager->SaveInventory();
        if (c.intoField)
            ArmyMoveJournal::Begin({4, "Archer", 0, "Archer", 0, 2, 1});
        else
            ArmyMoveJournal::Begin({4, "", 0, "Archer", 0, 1, 2});
        engine::CapturingLogSink sink;
        world.manager->LoadInventory();
        EXPECT_TRUE(
            sink.Contains(engine::LogLevel::Warning, "Army move of Archer finished after an interruption"));
        if (c.intoField) {
            EXPECT_EQ(ArmyWorld::Describe(cell), "Archer 0");
            EXPECT_EQ(world.Inventory(), "Archer 0");
        } else {
            EXPECT_EQ(ArmyWorld::Describe(cell), "-");
            EXPECT_EQ(world.Inventory(), "Archer 0,Archer 0");
        }
        EXPECT_FALSE(engine::SettingsStore::Current().HasKey(ArmyMoveJournal::kKey));
        // A finished move (both documents written) is left alone.
        ArmyMoveJournal::Begin({4, "", 0, "Archer", 0, 0, 1});
        std::string before = world.Inventory();
        world.manager->LoadInventory();
        EXPECT_EQ(world.Inventory(), before);
    }
}

}  // namespace
}  // namespace Tovarin::editor_test
