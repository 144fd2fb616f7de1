#include "shell/save/save_writes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "shell/save/save_manager.h"

namespace Tovarin {
namespace {

using engine::LogLevel;

class Inventory : public IInventorySource {
  public:
    std::vector<SquadState> squads;
    std::vector<SquadState> InventorySquads() const override { return squads; }
    std::vector<SquadState> InventoryHeroes() const override { return {}; }
};

struct Bonus {
    int day = 0;
    static constexpr auto fields = std::make_tuple(engine::Field("day", &Bonus::day));
};

// A second document with a file of its own, VIP_DailyBonus.json, so a test can tell the unsaved
// marks of two paths apart.
class BonusOwner : public SaveManager::ISavable<Bonus> {
  public:
    Bonus record;
    std::string GetSaveName() override { return "VIP_DailyBonus"; }
    Bonus Save() override { return record; }
    void Load(Bonus data) override { record = data; }
};

class SaveWritesTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the folder path is ready and a Player exists
    // when the SaveManager object is created.
    SaveWritesTest() {
        engine::PersistentData::SetDataPath(folder);
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }
    ~SaveWritesTest() override { engine::PersistentData::SetDataPath(""); }

    // The placeholder keeps a missing file distinct from an empty one in a failed comparison.
    std::string Read(const char* file) const {
        return engine::File::ReadAllText(folder + file).value_or("<none>");
    }

    engine::TempFolder temp{"tovarin-writes"};
    // Built from temp, so it must be declared after it. It is only a path at first: the first save
    // makes the folder, and a test may put a file there instead.
    const std::string folder = temp.string() + "/data";
    std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
};

TEST_F(SaveWritesTest, AWriteThatFailsOnceIsRetriedAtOnceAndNotCounted) {
    Inventory inventory;
    inventory.squads = {{"Archer", 1}};
    // Stops one write, so the first of the two attempts fails and the second lands.
    engine::File::StopNextWriteBeforeRename(1);
    engine::CapturingLogSink sink;
    EXPECT_TRUE(SaveManager::SaveInventory(inventory));
    EXPECT_EQ(Read(SaveManager::kInventoryFile), R"({"squads":[{"name":"Archer","level":1}],"heroes":[]})");
    EXPECT_EQ(SaveWrites::FailedCount(), 0);
    EXPECT_FALSE(SaveWrites::Unsaved(folder + SaveManager::kInventoryFile));
    // The failed first attempt leaves no log entry, because the warning is written only after the
    // last attempt.
    EXPECT_TRUE(sink.entries().empty());
}

// Two ways a save fails during a game: the writes die before they land, or the data folder is replaced
// by a file (a path under a regular file stops root as well as anyone).
struct Fault {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(const std::string& folder)> inject;
    std::function<void(const std::string& folder)> clear;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class SaveWritesFaultTest : public SaveWritesTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SaveWritesFaultTest, AGivenUpSaveIsCountedWarnedAndKeepsTheOldFileUntilALaterSaveLands) {
    Inventory inventory;
    inventory.squads = {{"Archer", 1}};
    ASSERT_TRUE(SaveManager::SaveInventory(inventory));
    const std::string before = Read(SaveManager::kInventoryFile);
    const std::string path = folder + SaveManager::kInventoryFile;

    // Moves the folder with the good file out of the way, which frees its path for whatever the
    // fault puts there.
    const std::string aside = folder + ".kept";
    std::filesystem::rename(folder, aside);
    GetParam().inject(folder);
    inventory.squads.push_back({"Knight", 2});
    BonusOwner bonus;
    bonus.record.day = 4;
    // Created after the good save, so it holds just the entries of the failing ones.
    engine::CapturingLogSink sink;
    EXPECT_FALSE(SaveManager::SaveInventory(inventory));
    EXPECT_FALSE(SaveManager::Save(bonus));
    EXPECT_EQ(SaveWrites::FailedCount(), 2);
    EXPECT_TRUE(SaveWrites::Unsaved(path));
    EXPECT_TRUE(SaveWrites::Unsaved(folder + "/VIP_DailyBonus.json"));
    // The total in the text is the one at the time of each failure, hence "1 save" first and "2
    // saves" next.
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Saving '" + path +
                      "' failed 2 times; the file keeps what it held until a later save of it succeeds "
                      "(1 save failed so far)",
                  "Saving '" + folder +
                      "/VIP_DailyBonus.json' failed 2 times; the file keeps what it held until a later save "
                      "of it succeeds (2 saves failed so far)"}));

    // Must come before the rename: the fault left a folder or a file at this path, and it has to
    // go before the kept folder can return.
    GetParam().clear(folder);
    std::filesystem::rename(aside, folder);
    EXPECT_EQ(Read(SaveManager::kInventoryFile), before);  // never a half-written file
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The next save of the document writes the whole live record; the failure stays counted.
    ASSERT_TRUE(SaveManager::SaveInventory(inventory));
    // Archer from the first save and Knight, which was added just before the failed one.
    EXPECT_EQ(SaveManager::LoadInventory()->squads.size(), 2u);
    EXPECT_FALSE(SaveWrites::Unsaved(path));
    // The bonus was not saved again, so its mark outlives the inventory's.
    EXPECT_TRUE(SaveWrites::Unsaved(folder + "/VIP_DailyBonus.json"));
    EXPECT_EQ(SaveWrites::FailedCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveWritesFaultTest,
    ::testing::Values(Fault{"StoppedBeforeRename",
                            [](const std::string& folder) {
                                // The folder was moved aside, so it is made again here to let the
                                // writes get as far as the rename.
                                std::filesystem::create_directories(folder);
                                // Two saves with two attempts each make 4 writes to stop; with
                                // fewer, the last retry would succeed.
                                engine::File::StopNextWriteBeforeRename(2 * SaveWrites::kAttempts);
                            },
                            [](const std::string& folder) {
                                // Disarms the stop, so the save that follows can land.
                                engine::File::StopNextWriteBeforeRename(0);
                                std::filesystem::remove_all(folder);
                            }},
                      Fault{"FolderReplacedByAFile",
                            [](const std::string& folder) {
                                // No save file can exist below a regular file, so both attempts of
                                // each save fail.
                                ASSERT_TRUE(engine::File::WriteAllText(folder, "x"));
                            },
                            [](const std::string& folder) { std::filesystem::remove(folder); }}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(SaveWritesTest, TheCountBelongsToTheGame) {
    ASSERT_TRUE(engine::File::WriteAllText(temp.string() + "/data", "x"));
    engine::CapturingLogSink sink;
    EXPECT_FALSE(SaveManager::SaveInventory(Inventory()));
    EXPECT_EQ(SaveWrites::FailedCount(), 1);

    // Reset first, because assigning alone would construct the new Player while the old one still
    // exists.
    player.reset();
    player = std::make_unique<engine::Player>();
    // The failure went with the old Player's record, and the new game starts from zero.
    EXPECT_EQ(SaveWrites::FailedCount(), 0);
    EXPECT_FALSE(SaveWrites::Unsaved(folder + SaveManager::kInventoryFile));
}

}  // namespace
}  // namespace Tovarin
