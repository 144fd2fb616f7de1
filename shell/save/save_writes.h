#pragma once

#include <string>
#include <string_view>

namespace Tovarin {

// How the game's save files fare when they are written. A write that fails is tried once more at once,
// making the data folder again if it went missing; when that fails too the save is given up, counted and
// logged as a warning, and the file stays marked unsaved until a later write of it succeeds. Nothing
// retries it on a timer: every save writes its whole document from the live record, so the next save of
// the same document carries the lost change, while a fault that lasts (a full disk, a folder that became
// a file) would only repeat the same error every frame. The counts belong to the running Player's game.
// Main thread only.
class SaveWrites {
  public:
    static constexpr int kAttempts = 2;

    // Replaces the file atomically, with the retry above. False when the save was given up; the file then
    // holds what it held before.
    static bool Write(const std::string& path, std::string_view text);
    // Saves given up in this game so far.
    static int FailedCount();
    // The last save of this file was given up: what the disk holds is older than the game.
    static bool Unsaved(const std::string& path);
};

}  // namespace Tovarin
