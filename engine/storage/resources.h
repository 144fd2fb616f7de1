#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Read-only text resources that come with the game, under one root folder: by default the repository's
// content/resources, or $TOVARIN_CONTENT/resources when that variable is set, or what SetRoot names.
//
// A resource path is relative, with "/" between folders, and names the file whose name without its
// last extension equals the path's last part: "SaveData/main" is SaveData/main.json, "SaveData/rateUs.json"
// is SaveData/rateUs.json.json. Paths that could leave the root (absolute, "..", ".", empty parts,
// backslashes, NUL) are refused with an error in the log.
class Resources {
  public:
    // The resource's text (a leading UTF-8 byte order mark dropped), or nullopt when there is none. When
    // several files match, the first by name is used and a warning names them.
    static std::optional<std::string> LoadText(std::string_view path);
    static bool Exists(std::string_view path);

    static const std::string& root();
    static void SetRoot(std::string root);  // empty restores the default
    static std::string DefaultRoot();
};

}  // namespace engine
