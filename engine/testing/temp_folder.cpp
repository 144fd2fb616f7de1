/*
 * Creates a uniquely named folder on construction, writes files below it on request and deletes
 * the whole tree on destruction. A failure to create or write throws, while a failure to delete is
 * ignored.
 */
#include "engine/testing/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace engine {

TempFolder::TempFolder(std::string_view stem) {
    // mkdtemp replaces the six X characters in place, so the text must be writable and is the real
    // path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;  // a destructor must not throw; a leftover folder harms nobody
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative, std::string_view text) const {
    // Joining with an absolute path would discard path_ and write outside the folder.
    if (relative.is_absolute()) throw std::invalid_argument(relative.string() + " is not a relative path");
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace engine
