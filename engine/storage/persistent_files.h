#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder where the game keeps what it writes (saves, settings, caches). The app chooses it at start;
// until then it is $XDG_DATA_HOME/tovarin, else ~/.local/share/tovarin. Nothing creates it implicitly.
class PersistentData {
  public:
    static const std::string& dataPath();
    static void SetDataPath(std::string path);  // empty restores the default
    static std::string DefaultDataPath();
    // Makes the folder (and its parents) and proves a file can be written and removed there, so a game
    // that cannot save is refused before it starts. False with the reason (the OS error) in `reason`;
    // logs nothing.
    static bool EnsureWritable(const std::string& folder, std::string& reason);
};

// Whole-file access. Failures are logged as errors naming the path and the reason, and reported through
// the result; nothing throws.
class File {
  public:
    // A regular file (or a link to one) exists at the path.
    static bool Exists(const std::string& path);
    // The file's bytes (a leading UTF-8 byte order mark is dropped); nullopt when it cannot be read.
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Replaces the file atomically: the text goes to path + ".tmp" in the same folder, is flushed to
    // disk, then renamed over the file. Readers see the old file or the new one, never a mixture, and a
    // crash keeps the old one. Creates no folders.
    static bool WriteAllText(const std::string& path, std::string_view text);
    // True when the file is gone afterwards (also when there was none).
    static bool Delete(const std::string& path);

    // Test hook: the next `writes` WriteAllText calls stop after the temporary file is written, as if the
    // process died before the rename, and return false without a log line.
    static void StopNextWriteBeforeRename(int writes = 1);
};

class Directory {
  public:
    static bool Exists(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path);
};

}  // namespace engine
