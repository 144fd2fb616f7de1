/*
 * Searches folder trees for the font files the window needs and returns their paths. FindFontFiles
 * looks up one face after another through Find, which takes the first regular file with the exact
 * name and throws when no folder has it.
 */
#include "engine/backend/sdl/font_finder.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine::sdl {

namespace {
struct Wanted {
    const char* file;
    const char* package;
};

std::string Find(const std::vector<std::string>& folders, const Wanted& wanted) {
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        std::error_code error;
        // The error_code overloads keep a missing or unreadable folder from throwing; the search
        // moves on to the next one.
        if (!fs::is_directory(folder, error)) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == wanted.file && it->is_regular_file(error))
                return it->path().string();
    }
    std::string searched;
    for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
    throw std::runtime_error(std::string("The window needs the font ") + wanted.file + " (Debian package " +
                             wanted.package + "); it is not under " +
                             (searched.empty() ? std::string("any folder") : searched));
}
}  // namespace

std::vector<std::string> DefaultFontFolders() {
    // The first folder lies inside the second, so a face there is found without walking the wider
    // tree.
    return {"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts"};
}

FontFiles FindFontFiles(const std::vector<std::string>& folders) {
    FontFiles files;
    // The first missing face throws, so the message names one file even when several are absent.
    files.regular = Find(folders, {"DejaVuSans.ttf", "fonts-dejavu-core"});
    files.bold = Find(folders, {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"});
    files.cjk = Find(folders, {"wqy-microhei.ttc", "fonts-wqy-microhei"});
    return files;
}

}  // namespace engine::sdl
