/*
 * Exercises the store against real files in a temporary folder: the exact file text, reloads, type
 * mismatches, damaged input, repeated writes and the choice of the current store. Tests reopen the
 * file with OpenFile to see what reached the disk, because the live store answers from memory.
 * Messages are caught by a CapturingLogSink, which has to exist before the call that logs.
 */
#include "engine/storage/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    TempFolder temp{"tovarin-prefs"};
    // Refers into temp, and path is built from it, so these three members must keep their order.
    const std::string& folder = temp.string();
    // No file is there until a test writes one, so a first OpenFile starts empty.
    std::string path = folder + "/prefs.json";
};

TEST_F(SettingsStoreTest, FileStoreRoundTripsThroughReload) {
    {
        auto store = SettingsStore::OpenFile(path);
        store->SetInt("vipnum", 3);
        store->SetFloat("luck", 0.1f);
        store->SetString("LastRewardTime_Box", "2026-12-27T15:28:46.1234567Z");
        store->SetFloat("odd", NAN);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        EXPECT_FALSE(store->dirty());  // every change is on disk already
    }
    // Keys are in byte order, capitals before small letters, and not in the order they were set;
    // the deleted key leaves no trace.
    EXPECT_EQ(File::ReadAllText(path),
              R"({"LastRewardTime_Box":{"t":"string","v":"2026-12-27T15:28:46.1234567Z"},)"
              R"("luck":{"t":"float","v":0.1},"odd":{"t":"float","v":"NaN"},"vipnum":{"t":"int","v":3}})");
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("vipnum"), 3);
    EXPECT_EQ(store->GetFloat("luck"), 0.1f);
    EXPECT_EQ(store->GetString("LastRewardTime_Box"), "2026-12-27T15:28:46.1234567Z");
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store->GetFloat("odd")));
    EXPECT_FALSE(store->HasKey("gone"));
    store->DeleteAll();
    // Deleting everything leaves an empty JSON object, not a missing file.
    EXPECT_EQ(File::ReadAllText(path), "{}");
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a", 7), 3);
    EXPECT_EQ(store.GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("a", "d"), "d");
    store.SetString("a", "x");  // a set replaces the type too
    EXPECT_EQ(store.GetInt("a", 7), 7);
    EXPECT_EQ(store.GetString("a"), "x");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_TRUE(store.HasKey("a"));
}

TEST_F(SettingsStoreTest, TornFileIsReportedAndKeptAside) {
    // The text breaks off inside the second key. The first entry is complete, yet it is not
    // rescued: a file that does not parse is given up as a whole.
    const std::string torn = R"({"FristPlay":{"t":"int","v":1},"vip)";
    ASSERT_TRUE(File::WriteAllText(path, torn));
    CapturingLogSink sink;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_FALSE(store->HasKey("FristPlay"));
    ASSERT_EQ(sink.Count(LogLevel::Error), 1u);
    // Only the start and the end are compared, since the reason between them is the parser's own
    // wording.
    const std::string line = sink.Texts(LogLevel::Error)[0];
    EXPECT_TRUE(line.starts_with("Settings file '" + path + "' is damaged (")) << line;
    EXPECT_TRUE(
        line.ends_with("); starting with empty settings, the damaged file is kept as '" + path + ".bad'"))
        << line;
    EXPECT_EQ(File::ReadAllText(path + ".bad"), torn);
    EXPECT_FALSE(File::Exists(path));
    // The store still has its path after the damaged file was moved away, so this change creates a
    // fresh file there.
    store->SetInt("FristPlay", 1);
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("FristPlay"), 1);
}

TEST_F(SettingsStoreTest, BadEntriesAreDroppedOneByOne) {
    // Each bad entry breaks a different rule: a has text under "int", c an unknown type name, d is
    // no object, and e is one above the largest int. Only b is kept.
    ASSERT_TRUE(File::WriteAllText(path,
                                   R"({"a":{"t":"int","v":"x"},"b":{"t":"int","v":2},"c":{"t":"long","v":1},)"
                                   R"("d":5,"e":{"t":"int","v":2147483648}})"));
    CapturingLogSink sink;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(
        sink.Texts(LogLevel::Warning),
        (std::vector<std::string>{
            "Settings file '" + path + "': entry 'a' is not a stored int, float or text; it is dropped",
            "Settings file '" + path + "': entry 'c' is not a stored int, float or text; it is dropped",
            "Settings file '" + path + "': entry 'd' is not a stored int, float or text; it is dropped",
            "Settings file '" + path + "': entry 'e' is not a stored int, float or text; it is dropped"}));
    // Bad entries in a file that parses are warnings; the file itself does not count as damaged.
    EXPECT_EQ(sink.Count(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreTest, FailedWriteIsRetriedBySave) {
    // The folder "later" does not exist yet. Opening still works, because a missing file counts as
    // a first run, but every write fails until the folder is made.
    const std::string later = folder + "/later/prefs.json";
    auto store = SettingsStore::OpenFile(later);
    {
        CapturingLogSink sink;
        store->SetInt("vipnum", 4);
        EXPECT_EQ(sink.Texts(LogLevel::Error),
                  (std::vector<std::string>{"Cannot write file '" + later + "': No such file or directory"}));
    }
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->failedWrites(), 1);
    // The value is kept in memory although it did not reach the disk.
    EXPECT_EQ(store->GetInt("vipnum"), 4);
    {
        CapturingLogSink sink;
        // The store is still dirty, so Save really tries again and the second failure is counted.
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
    }
    EXPECT_EQ(store->failedWrites(), 2);
    ASSERT_TRUE(Directory::CreateDirectory(folder + "/later"));
    store->SetInt("vipnum", 4);  // same value, but the last write failed: written now
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(store->failedWrites(), 2);  // the failures stay counted
    EXPECT_EQ(SettingsStore::OpenFile(later)->GetInt("vipnum"), 4);
}

TEST_F(SettingsStoreTest, CurrentStoreDefaultsToMemoryAndCanBeReplaced) {
    // Holds only while no Player is alive, so this check must come before the Player is made.
    EXPECT_THROW(SettingsStore::Current(), std::logic_error) << "no store installed, no game";
    auto player = std::make_unique<Player>();
    SettingsStore& fallback = SettingsStore::Current();
    EXPECT_TRUE(fallback.path().empty());
    // Must precede OpenInDataFolder, which takes its path from here and creates the folder.
    PersistentData::SetDataPath(folder + "/data");
    auto file = SettingsStore::OpenInDataFolder();
    path = folder + "/data/prefs.json";
    EXPECT_EQ(file->path(), path);
    EXPECT_TRUE(Directory::Exists(folder + "/data"));
    {
        // Ends at the closing brace, after which Current has to give the Player's store again.
        SettingsStore::Scope scope(*file);
        SettingsStore::Current().SetInt("k", 9);
        EXPECT_EQ(&SettingsStore::Current(), file.get());
    }
    EXPECT_EQ(&SettingsStore::Current(), &fallback);
    EXPECT_FALSE(fallback.HasKey("k"));
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("k"), 9);
    // Written to the first Player's store so that the check on the second Player could notice a
    // value carried over.
    fallback.SetInt("k", 1);
    // Reset separately because a plain assignment would construct the second Player while the
    // first still exists.
    player.reset();
    player = std::make_unique<Player>();
    EXPECT_FALSE(SettingsStore::Current().HasKey("k")) << "a new game starts with empty settings";
    // The data path outlives this test's temporary folder, so it is put back to the default.
    PersistentData::SetDataPath("");
}

}  // namespace
}  // namespace engine
