/*
 * Exercises the storage functions on real files inside a temporary folder, without a mocked file
 * system. The tests cover replacing and deleting files, the leftovers of a simulated crash, the
 * probe for a writable folder, and the exact text of failures. Some of them change process-wide
 * state, namely the stop count, an environment variable and the data path, and bring it back to
 * its usual value before they end.
 */
#include "engine/storage/persistent_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

class PersistentFilesTest : public ::testing::Test {
  protected:
    TempFolder temp{"tovarin-files"};
    // Initialised from temp, which must therefore stay declared above it.
    const std::string& folder = temp.string();
};

TEST_F(PersistentFilesTest, WritesAndReadsWholeFiles) {
    const std::string path = folder + "/main.json";
    EXPECT_FALSE(File::Exists(path));
    ASSERT_TRUE(File::WriteAllText(path, "first"));
    // The explicit length of 6 keeps the zero byte and what follows it; built from the literal
    // alone, the string would end after "sec". This second write also covers replacing an existing
    // file.
    ASSERT_TRUE(File::WriteAllText(path, std::string("sec\0nd", 6)));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_EQ(File::ReadAllText(path), std::string("sec\0nd", 6));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The mark takes three bytes, so five bytes are written and two come back: the writer stores
    // text unchanged and only the reader strips it.
    ASSERT_TRUE(File::WriteAllText(path, "\xEF\xBB\xBF{}"));
    EXPECT_EQ(File::ReadAllText(path), "{}");  // the byte order mark is not part of the text
    EXPECT_TRUE(File::Delete(path));
    EXPECT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
}

TEST_F(PersistentFilesTest, CrashBeforeRenameKeepsThePreviousFile) {
    const std::string path = folder + "/army.json";
    ASSERT_TRUE(File::WriteAllText(path, "old"));
    File::StopNextWriteBeforeRename();
    EXPECT_FALSE(File::WriteAllText(path, "new"));
    EXPECT_EQ(File::ReadAllText(path), "old");
    EXPECT_EQ(File::ReadAllText(path + ".tmp"), "new");  // what the dead process left behind
    // The leftover temporary file does not block this write, since opening it truncates it, and
    // the rename then removes its name.
    ASSERT_TRUE(File::WriteAllText(path, "newer"));      // only the next write stops
    EXPECT_EQ(File::ReadAllText(path), "newer");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PersistentFilesTest, TheHookCanStopSeveralWritesInARow) {
    const std::string path = folder + "/main.json";
    ASSERT_TRUE(File::WriteAllText(path, "old"));
    // The count goes from 2 to 1 to 0 over the two failing writes, so the third one reaches the
    // rename.
    File::StopNextWriteBeforeRename(2);
    EXPECT_FALSE(File::WriteAllText(path, "new"));
    EXPECT_FALSE(File::WriteAllText(path, "newer"));
    EXPECT_EQ(File::ReadAllText(path), "old");
    ASSERT_TRUE(File::WriteAllText(path, "newest"));
    EXPECT_EQ(File::ReadAllText(path), "newest");
}

TEST_F(PersistentFilesTest, AWritableDataFolderIsMadeAndLeftAsItWas) {
    const std::string nested = folder + "/home/tovarin";
    std::string reason;
    // Neither "home" nor "tovarin" exists yet, so the call has to create two levels.
    ASSERT_TRUE(PersistentData::EnsureWritable(nested, reason)) << reason;
    EXPECT_TRUE(Directory::Exists(nested));
    EXPECT_TRUE(std::filesystem::is_empty(nested));  // the check file is gone again
    // The second probe runs with a save in place and must leave it untouched.
    temp.Write("home/tovarin/main.json", "{}");
    EXPECT_TRUE(PersistentData::EnsureWritable(nested, reason)) << reason;
    EXPECT_EQ(File::ReadAllText(nested + "/main.json"), "{}");
}

// Paths under a regular file cannot be folders, whoever runs the test (root ignores permissions).
TEST_F(PersistentFilesTest, AFolderThatCannotBeMadeIsRefusedWithTheOsReasonAndNoLogLine) {
    temp.Write("plain", "x");
    temp.Write("busy/.write-check/kept", "x");  // a folder where the check file goes
    // The first three cases fail while the folder is being made, so the reason is the bare system
    // text. In the last, the folder exists but its check file cannot be opened, which adds the
    // prefix.
    const struct {
        std::string folder;
        std::string reason;
    } cases[] = {
        {folder + "/plain", "Not a directory"},
        {folder + "/plain/tovarin", "Not a directory"},
        {folder + "/plain/a/b", "Not a directory"},
        {folder + "/busy", "cannot create a file there: Is a directory"},
    };
    CapturingLogSink sink;
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(PersistentData::EnsureWritable(c.folder, reason)) << c.folder;
        EXPECT_EQ(reason, c.reason) << c.folder;
    }
    EXPECT_TRUE(sink.entries().empty());
    EXPECT_EQ(File::ReadAllText(folder + "/plain"), "x");
}

TEST_F(PersistentFilesTest, FailuresAreLoggedWithPathAndReason) {
    CapturingLogSink sink;
    const std::string missing = folder + "/no-such-folder/a.json";
    EXPECT_FALSE(File::WriteAllText(missing, "x"));
    EXPECT_FALSE(File::ReadAllText(missing).has_value());
    // Opening a folder for reading works, so this failure comes from the file type check and
    // carries its own wording instead of a system error.
    EXPECT_FALSE(File::ReadAllText(folder).has_value());
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot write file '" + missing + "': No such file or directory",
                                        "Cannot read file '" + missing + "': No such file or directory",
                                        "Cannot read file '" + folder + "': not a regular file"}));
    EXPECT_FALSE(Directory::Exists(folder + "/no-such-folder"));  // writing created nothing
}

TEST_F(PersistentFilesTest, DirectoriesAndDataPath) {
    const std::string nested = folder + "/a/b/c";
    ASSERT_TRUE(Directory::CreateDirectory(nested));
    EXPECT_TRUE(Directory::Exists(nested));
    // Nothing is left to create the second time, and the result is still true.
    EXPECT_TRUE(Directory::CreateDirectory(nested));
    EXPECT_FALSE(File::Exists(nested));
    ASSERT_TRUE(File::WriteAllText(folder + "/plain", "x"));
    CapturingLogSink sink;
    EXPECT_FALSE(Directory::CreateDirectory(folder + "/plain"));
    EXPECT_EQ(sink.Count(LogLevel::Error), 1u);

    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because the calls to setenv and unsetenv below may invalidate the pointer from
    // getenv.
    std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(PersistentData::DefaultDataPath(), "/data/home/tovarin");
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without HOME the default is a relative folder instead, so the expectation applies only when
    // it is set.
    if (home != nullptr && home[0] != '\0') {
        EXPECT_EQ(PersistentData::DefaultDataPath(), std::string(home) + "/.local/share/tovarin");
    }
    // If the variable was not set at first, the unsetenv above has already restored that state.
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);

    PersistentData::SetDataPath(folder);
    EXPECT_EQ(PersistentData::dataPath(), folder);
    // This comes after the environment is restored, because dataPath stores the default it
    // computes next. It also stops the shared path from pointing at the temporary folder.
    PersistentData::SetDataPath("");
    EXPECT_EQ(PersistentData::dataPath(), PersistentData::DefaultDataPath());
}

}  // namespace
}  // namespace engine
