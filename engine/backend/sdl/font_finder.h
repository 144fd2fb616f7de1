#pragma once

#include <string>
#include <vector>

namespace engine::sdl {

// The typefaces the window draws texts with, from the system's font packages, looked up when the window
// opens: a Latin face (regular and bold) and a face for Chinese texts.
struct FontFiles {
    std::string regular;
    std::string bold;
    std::string cjk;
};

// Where the Debian packages put them; tests pass folders of their own.
std::vector<std::string> DefaultFontFolders();

// Finds every face under the folders (searched recursively, first folder first). Throws std::runtime_error
// naming the missing file and the package that brings it.
FontFiles FindFontFiles(const std::vector<std::string>& folders);

}  // namespace engine::sdl
