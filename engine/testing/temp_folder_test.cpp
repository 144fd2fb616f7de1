/*
 * Follows two folders made from the same stem through creation, writing and removal, checking that
 * they stay apart and vanish at the end of their scope.
 */
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TempFolderTest, EachFolderIsNewAndGoesWithEverythingWrittenIntoIt) {
    // Copies of the paths, declared outside the block because they are checked after the folders
    // are gone.
    std::filesystem::path first, second;
    {
        TempFolder a("tovarin-temp"), b("tovarin-temp");
        first = a.path();
        second = b.path();
        EXPECT_NE(first, second);
        EXPECT_EQ(first.filename().string().rfind("tovarin-temp-", 0), 0u) << first;
        EXPECT_EQ(a.string(), first.string());
        EXPECT_TRUE(std::filesystem::is_directory(first));
        EXPECT_TRUE(std::filesystem::is_empty(first));

        // The length 7 keeps the NUL in the middle, so the round trip shows that the text is not
        // cut there.
        const std::string text("one\0two", 7);
        const std::filesystem::path file = a.Write("data/Levels/Level1.csv", text);
        EXPECT_EQ(file, first / "data/Levels/Level1.csv");
        EXPECT_EQ(Read(file), text);
        EXPECT_EQ(Read(a.Write("data/Levels/Level1.csv", "2")), "2") << "a second write replaces the file";
        // The path is absolute and points into the other folder; the next check shows that nothing
        // was written before the throw.
        EXPECT_THROW(a.Write(second / "outside.txt", "x"), std::invalid_argument);
        EXPECT_TRUE(std::filesystem::is_empty(second));
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

}  // namespace
}  // namespace engine
