/*
 * Checks how resource paths map to files under a root, which paths are refused and logged, how an
 * ambiguous name is settled, and where the default root comes from. The fixture builds a real
 * folder tree and points the static root at it, so TearDown has to put the default back for
 * whatever runs next. Log expectations rely on a CapturingLogSink that is created before the calls
 * it observes.
 */
#include "engine/storage/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = base + "/resources";
        ASSERT_TRUE(Directory::CreateDirectory(root + "/SaveData/Levels"));
        ASSERT_TRUE(Directory::CreateDirectory(base + "/outside"));
        Write(root + "/SaveData/main.json", "main");
        Write(root + "/SaveData/rateUs.json.json", "rate");
        Write(root + "/SaveData/Levels/Level3.csv", "level3");
        Write(root + "/SaveData/dup.txt", "txt");
        Write(root + "/SaveData/dup.json", "json");
        Write(root + "/SaveData/bom.json", "\xEF\xBB\xBF{}");
        Write(root + "/top.txt", "top");
        Write(base + "/secret.txt", "secret");
        Write(base + "/outside/secret.txt", "secret");
        // The link lies inside the root while its target lies outside, so the path's text looks
        // harmless and only the file system shows where it leads.
        fs::create_directory_symlink(base + "/outside", root + "/SaveData/link");
        Resources::SetRoot(root);
    }
    void TearDown() override { Resources::SetRoot(""); }
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(File::WriteAllText(path, text));
    }

    TempFolder temp{"tovarin-resources"};
    // Refers into temp, so temp must be declared, and thereby constructed, before it.
    const std::string& base = temp.string();
    std::string root;
};

TEST_F(ResourcesTest, PathNamesTheFileWithoutItsLastExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // The bom file has five bytes on disk; the expected text is the two that follow the byte order
    // mark.
    const Case cases[] = {
        {"SaveData/main", "main"},
        {"SaveData/rateUs.json", "rate"},
        {"SaveData/Levels/Level3", "level3"},
        {"SaveData/bom", "{}"},
        {"top", "top"},
        {"SaveData/main.json", std::nullopt},  // would be main.json.*
        {"SaveData/Levels/Level4", std::nullopt},
        {"NoFolder/main", std::nullopt},
        {"SaveData/Levels", std::nullopt},  // a folder is not a resource
    };
    CapturingLogSink sink;
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
        EXPECT_EQ(Resources::Exists(c.path), c.text.has_value()) << c.path;
    }
    EXPECT_TRUE(sink.entries().empty());  // a missing resource is not an error
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefused) {
    // The explicit length 15 covers the 13 characters of "SaveData/main", the NUL and the x.
    // Without it the view would stop at the NUL and name a resource that exists.
    const std::string_view paths[] = {"..",
                                      "../secret",
                                      "SaveData/../../secret",
                                      "/etc/passwd",
                                      "SaveData\\main",
                                      std::string_view("SaveData/main\0x", 15),
                                      "",
                                      "SaveData//main",
                                      "./SaveData/main",
                                      "SaveData/"};
    for (std::string_view path : paths) {
        // A new sink for each path makes the count of one error belong to that path alone.
        CapturingLogSink sink;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        ASSERT_EQ(sink.Count(LogLevel::Error), 1u) << path;
    }
    CapturingLogSink sink;
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{"Resource path '../secret' is refused: it must "
                                        "name a file inside the resources folder"}));
    // Emptied so that the exact comparison below sees just the message about the link.
    sink.Clear();
    EXPECT_EQ(Resources::LoadText("SaveData/link/secret"), std::nullopt);  // through a link to outside
    EXPECT_EQ(sink.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Resource path 'SaveData/link/secret' is refused: it leads outside the resources folder"}));
}

TEST_F(ResourcesTest, SeveralMatchesPickTheFirstByNameAndWarn) {
    CapturingLogSink sink;
    // SetUp writes dup.txt before dup.json, so this result shows that the name decides and not the
    // order of creation.
    EXPECT_EQ(Resources::LoadText("SaveData/dup"), "json");
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "Resource 'SaveData/dup' matches several files (dup.json, dup.txt); using 'dup.json'"}));
}

TEST_F(ResourcesTest, DefaultRootFollowsTheEnvironment) {
    const char* saved = std::getenv("TOVARIN_CONTENT");
    // Copied because changing the environment may invalidate the text that getenv returned;
    // afterwards the pointer is used just as a flag for "was set".
    std::string savedText = saved ? saved : "";
    setenv("TOVARIN_CONTENT", "/elsewhere/content", 1);
    EXPECT_EQ(Resources::DefaultRoot(), "/elsewhere/content/resources");
    unsetenv("TOVARIN_CONTENT");
    EXPECT_EQ(Resources::DefaultRoot(), std::string(TOVARIN_SOURCE_DIR) + "/content/resources");
    // When the variable was not set, the unsetenv above has already left things as they were.
    // Restoring comes before the last check so that both of its sides see the same environment.
    if (saved) setenv("TOVARIN_CONTENT", savedText.c_str(), 1);
    Resources::SetRoot("");
    EXPECT_EQ(Resources::root(), Resources::DefaultRoot());
}

}  // namespace
}  // namespace engine
