#include "engine/backend/sdl/font_finder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/testing/temp_folder.h"

namespace engine::sdl {
namespace {

// One byte is enough, because the search looks at names and file types and never opens a font.
void Touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(FontFinderTest, FindsEachFaceInNestedFoldersFirstFolderFirst) {
    TempFolder first("fonts-a");
    TempFolder second("fonts-b");
    Touch(first.path() / "dejavu" / "DejaVuSans.ttf");
    // A second copy in the later folder, which must lose to the nested one in the first.
    Touch(second.path() / "DejaVuSans.ttf");
    Touch(second.path() / "x" / "DejaVuSans-Bold.ttf");
    Touch(second.path() / "wqy" / "wqy-microhei.ttc");

    // The folder that does not exist comes first, to show that it is skipped rather than ending
    // the search.
    FontFiles files = FindFontFiles({"/no/such/folder", first.path().string(), second.path().string()});
    EXPECT_EQ(files.regular, (first.path() / "dejavu" / "DejaVuSans.ttf").string());
    EXPECT_EQ(files.bold, (second.path() / "x" / "DejaVuSans-Bold.ttf").string());
    EXPECT_EQ(files.cjk, (second.path() / "wqy" / "wqy-microhei.ttc").string());
}

TEST(FontFinderTest, AMissingFaceIsNamedWithItsPackageAndTheFoldersSearched) {
    struct Case {
        const char* present[2];
        const char* message;
    };
    // Each case supplies two of the three faces, so exactly one is missing and the message must
    // name that one.
    for (const Case& c : {Case{{"DejaVuSans-Bold.ttf", "wqy-microhei.ttc"},
                               "DejaVuSans.ttf (Debian package "
                               "fonts-dejavu-core)"},
                          Case{{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
                               "wqy-microhei.ttc (Debian package "
                               "fonts-wqy-microhei)"}}) {
        TempFolder folder("fonts");
        for (const char* file : c.present) Touch(folder.path() / file);
        try {
            FindFontFiles({folder.path().string()});
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the other case still runs.
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("The window needs the font ") + c.message +
                                                     "; it is not under " + folder.path().string());
        }
    }
}

}  // namespace
}  // namespace engine::sdl
