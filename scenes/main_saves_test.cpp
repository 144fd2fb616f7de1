#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/storage/resources.h"
#include "meta/campaign/levels_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/testing/main_game.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/levels/level_layout.h"
#include "shell/save/save_manager.h"

namespace Tovarin::Scenes {
namespace {

std::string EmptyArmy() {
    std::string cells;
    for (int i = 0; i < SaveManager::kArmyCellCount; ++i)
        cells += std::string(i ? "," : "") + R"({"name":"","level":-1})";
    return R"({"squads":[)" + cells + R"(],"foundSquads":[]})";
}

// The cells of the player's field as "Name level", "-" when empty.
std::vector<std::string> FieldCells() {
    std::vector<std::string> out;
    for (const engine::Ref<ArmyCell>& cell : ArmyManager::Instance()->playerArmy->armyCells) {
        const std::optional<Squad>& squad = cell ? cell->currentSquad : std::nullopt;
        out.push_back(squad ? squad->squadInfo->name() + " " + std::to_string(squad->level) : "-");
    }
    return out;
}

// The last campaign level the game comes with.
int LastBuiltInLevel() {
    int last = -1;
    for (int index = 0; index < LevelLayout::kMaxLevels; ++index)
        if (engine::Resources::LoadText(GoogleSheetLoader::LevelResource(index))) last = index;
    return last;
}

// A save with numbers the game cannot use and no army, no coins and no box to get one: the game comes up
// on a level it has, with the new-game army, says which file and field it repaired, and keeps the repair.
TEST(MainSavesTest, ABrokenSaveStartsAPlayableGameAndTheLogNamesWhatWasRepaired) {
    MainGame game(false);
    const std::string folder = engine::PersistentData::dataPath();
    ASSERT_TRUE(engine::File::WriteAllText(
        folder + SaveManager::kMainFile,
        R"({"softCoin":0,"hardCoin":-20,"doubleCoin":-1,"flagPosition":{"x":0.0,"y":0.0,"z":0.0},)"
        R"("simpleBoxCount":-2,"heroBoxCount":0,"currentLevel":5000,"cardsBoughtCount":-3,"firstPurchase":false})"));
    ASSERT_TRUE(engine::File::WriteAllText(folder + SaveManager::kArmyFile, EmptyArmy()));
    ASSERT_TRUE(
        engine::File::WriteAllText(folder + SaveManager::kInventoryFile, R"({"squads":[],"heroes":[]})"));
    engine::CapturingLogSink sink;
    game.Start();

    const int last = LastBuiltInLevel();
    ASSERT_GE(last, 0);
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->CurrentLevel(), last);
    EXPECT_TRUE(LevelsManager::Instance()->HasLoadedLevel(last));
    EXPECT_EQ(wallet->HardCoin.Value(), 0);
    EXPECT_EQ(wallet->DoubleCoin(), 0);
    EXPECT_EQ(wallet->SimpleBoxCount(), 0);

    std::vector<std::string> newGame(SaveManager::kArmyCellCount, "-");
    std::vector<SaveManager::SquadData> defaults = SaveManager::NewGameArmy()->squads;
    ASSERT_EQ(defaults.size(), newGame.size());
    for (size_t i = 0; i < defaults.size(); ++i)
        if (defaults[i].level >= 0) newGame[i] = defaults[i].name + " " + std::to_string(defaults[i].level);
    ASSERT_NE(newGame, std::vector<std::string>(SaveManager::kArmyCellCount, "-"));
    EXPECT_EQ(FieldCells(), newGame);

    const std::vector<std::string> lines = {
        "main.json: hardCoin -20 out of range, set to 0",
        "main.json: doubleCoin -1 out of range, set to 0",
        "main.json: simpleBoxCount -2 out of range, set to 0",
        "main.json: cardsBoughtCount -3 out of range, set to 0",
        "main.json: currentLevel 5000 out of range, set to " + std::to_string(last),
        "army.json, inventory.json: no squad on the field or in the inventory and nothing to get one "
        "with; the new-game army is restored",
    };
    for (const std::string& line : lines) EXPECT_TRUE(sink.Contains(engine::LogLevel::Warning, line)) << line;

    // The repair is saved: the next start reads a playable army and logs nothing about it.
    std::optional<std::string> army = engine::File::ReadAllText(folder + SaveManager::kArmyFile);
    ASSERT_TRUE(army);
    EXPECT_NE(*army, EmptyArmy());
    std::optional<std::string> main = engine::File::ReadAllText(folder + SaveManager::kMainFile);
    ASSERT_TRUE(main);
    EXPECT_NE(main->find("\"currentLevel\":" + std::to_string(last) + ","), std::string::npos) << *main;
}

// No army is not the end while there is a way to one: a troop box, coins for a card of a found type, or a
// squad in the inventory. Only when all are missing does the new-game army come back.
TEST(MainSavesTest, TheNewGameArmyComesBackOnlyWhenNothingCanGetOne) {
    struct Case {
        const char* name;
        int softCoin;
        int simpleBoxCount;
        const char* foundSquads;
        const char* inventorySquads;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"NoCoinsNoBox", 0, 0, R"({"name":"Swordsman","level":0})", "", true},
        {"ATroopBox", 0, 1, R"({"name":"Swordsman","level":0})", "", false},
        {"CoinsForACard", 100000, 0, R"({"name":"Swordsman","level":0})", "", false},
        {"CoinsButNoFoundType", 100000, 0, "", "", true},
        {"ASquadInTheInventory", 0, 0, "", R"({"name":"Archer","level":2})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGame game(false);
        const std::string folder = engine::PersistentData::dataPath();
        ASSERT_TRUE(engine::File::WriteAllText(
            folder + SaveManager::kMainFile, R"({"softCoin":)" + std::to_string(c.softCoin) +
                                                 R"(,"simpleBoxCount":)" + std::to_string(c.simpleBoxCount) +
                                                 "}"));
        std::string army = EmptyArmy();
        army.replace(army.find(R"("foundSquads":[])"), 16,
                     R"("foundSquads":[)" + std::string(c.foundSquads) + "]");
        ASSERT_TRUE(engine::File::WriteAllText(folder + SaveManager::kArmyFile, army));
        ASSERT_TRUE(engine::File::WriteAllText(
            folder + SaveManager::kInventoryFile,
            R"({"squads":[)" + std::string(c.inventorySquads) + R"(],"heroes":[]})"));
        engine::CapturingLogSink sink;
        game.Start();

        const bool emptyField = FieldCells() == std::vector<std::string>(SaveManager::kArmyCellCount, "-");
        EXPECT_EQ(emptyField, !c.restored);
        EXPECT_EQ(sink.Contains(engine::LogLevel::Warning,
                                "army.json, inventory.json: no squad on the field or in the inventory and "
                                "nothing to get one with; the new-game army is restored"),
                  c.restored);
        EXPECT_EQ(InventoryManager::Instance()->playerInventory->squads.size(),
                  std::string(c.inventorySquads).empty() ? 0u : 1u);
    }
}

// A save the game wrote itself loads as it stands, without a word about repairs.
TEST(MainSavesTest, ANewGamesSavesLoadUnchangedAndQuietly) {
    const std::vector<const char*> files = {SaveManager::kMainFile, SaveManager::kArmyFile,
                                            SaveManager::kInventoryFile, SaveManager::kSettingsFile};
    std::vector<std::string> cells;
    std::vector<std::optional<std::string>> saved;
    {
        MainGame first;
        cells = FieldCells();
        // Spent out, with the army on the field: still a game that goes on.
        ASSERT_TRUE(MainGame::Wallet()->SoftCoin.Spend(1000));
        // What the game wrote; a document never written is read from its new-game default.
        for (const char* file : files) {
            const std::string path = engine::PersistentData::dataPath() + file;
            saved.push_back(engine::File::Exists(path) ? engine::File::ReadAllText(path) : std::nullopt);
        }
        ASSERT_TRUE(saved[0]) << "spending writes the main save";
    }
    MainGame game(false);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = engine::PersistentData::dataPath() + files[i];
        if (saved[i]) {
            ASSERT_TRUE(engine::File::WriteAllText(path, *saved[i]));
        }
    }
    engine::CapturingLogSink sink;
    game.Start();
    EXPECT_EQ(FieldCells(), cells);
    EXPECT_EQ(MainGame::Wallet()->SoftCoin.Value(), 0);
    for (const std::string& line : sink.Texts(engine::LogLevel::Warning)) {
        EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
        EXPECT_EQ(line.find("new-game army"), std::string::npos) << line;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = engine::PersistentData::dataPath() + files[i];
        if (saved[i]) {
            EXPECT_EQ(engine::File::ReadAllText(path), saved[i]) << files[i] << " is not rewritten";
        }
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
