/*
 * Finds text resources by a name without extension, such as "units/tank", below a root folder.
 * LoadText and Exists both go through Find, which first checks the spelling of the path, then
 * scans a single folder for a matching file, and last confirms that the real location lies under
 * the root. The root is a process-wide string that takes its default on first use.
 */
#include "engine/storage/resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

#ifndef TOVARIN_SOURCE_DIR
#define TOVARIN_SOURCE_DIR "."
#endif

std::string& CurrentRoot() {
    static std::string root;
    return root;
}

// Log lines must stay readable whatever the path holds.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\0')
            out += "\\0";
        else
            out.push_back(c);
    }
    return out;
}

bool Acceptable(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Running up to and including the size lets a trailing slash produce an empty last part: for
    // "a/", start becomes 2, equal to the size, and the path is refused. For "a/b", start ends at
    // 4 and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Inside(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    // Symbolic links are resolved on both sides, so the comparison is between real locations.
    fs::path realFile = fs::weakly_canonical(file, ec);
    if (ec) return false;
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    // Compares whole path components, so "/res" does not count as a parent of "/res2/x", as it
    // would with a plain string prefix.
    auto [rootEnd, fileAt] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    return rootEnd == realRoot.end() && fileAt != realFile.end();
}

// The file the path names, or empty when there is none.
std::optional<fs::path> Find(std::string_view path) {
    if (!Acceptable(path)) {
        Log::Error("Resource path '" + Printable(path) +
                   "' is refused: it must name a file inside the resources folder");
        return std::nullopt;
    }
    const fs::path root(Resources::root());
    // For "a/b/c" the folder part is "a/b" and the stem is "c"; without a slash the root itself is
    // searched.
    const size_t slash = path.rfind('/');
    const std::string folderPart(slash == std::string_view::npos ? std::string_view()
                                                                 : path.substr(0, slash));
    const std::string stem(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const fs::path folder = folderPart.empty() ? root : root / folderPart;

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        const size_t dot = name.rfind('.');
        // Only the last extension is cut, so "a.b.txt" is found as "a.b". A name whose only dot
        // comes first, such as ".hidden", stays whole.
        const std::string withoutExtension =
            dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        if (withoutExtension == stem) matches.push_back(name);
    }
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified; sorting makes the choice repeatable, so "tank.json" wins
    // over "tank.txt".
    std::sort(matches.begin(), matches.end());
    if (matches.size() > 1) {
        std::string list;
        for (const std::string& m : matches) list += (list.empty() ? "" : ", ") + m;
        Log::Warning("Resource '" + std::string(path) + "' matches several files (" + list + "); using '" +
                     matches.front() + "'");
    }
    fs::path file = folder / matches.front();
    // A link inside the folder can lead elsewhere although the path is spelled correctly, so the
    // file found is checked too.
    if (!Inside(file, root)) {
        Log::Error("Resource path '" + std::string(path) +
                   "' is refused: it leads outside the resources folder");
        return std::nullopt;
    }
    return file;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<fs::path> file = Find(path);
    if (!file) return std::nullopt;
    return File::ReadAllText(file->string());
}

bool Resources::Exists(std::string_view path) {
    // Shares the lookup with LoadText, so refused or ambiguous paths are logged here as well. The
    // file is not opened, so a later read can still fail.
    return Find(path).has_value();
}

const std::string& Resources::root() {
    std::string& root = CurrentRoot();
    if (root.empty()) root = DefaultRoot();
    return root;
}

void Resources::SetRoot(std::string root) {
    CurrentRoot() = std::move(root);
}

std::string Resources::DefaultRoot() {
    const char* content = std::getenv("TOVARIN_CONTENT");
    // An empty variable counts as unset, which keeps the root from becoming "/resources".
    if (content != nullptr && content[0] != '\0') return std::string(content) + "/resources";
    return std::string(TOVARIN_SOURCE_DIR) + "/content/resources";
}

}  // namespace engine
