/*
 * Puts a save document on disk and keeps the tally of saves that were given up. The tally lives as
 * a service of the current Player: Write adds to it, and the two queries read it and answer 0 and
 * false when there is none. With no current Player a write still runs, but its outcome is not
 * recorded.
 */
#include "shell/save/save_writes.h"

#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/storage/persistent_files.h"
#include "engine/time/player.h"

namespace Tovarin {

namespace {

// One game's record of its failed saves.
struct SaveWriteRecord {
    int failed = 0;
    std::set<std::string, std::less<>> unsaved;
};

SaveWriteRecord* Record() {
    engine::Player* player = engine::Player::Current();
    return player ? &player->Service<SaveWriteRecord>() : nullptr;
}

// The folder test is part of each attempt, so a folder that vanished is made again by the retry
// too.
bool WriteOnce(const std::string& path, std::string_view text) {
    const std::string& folder = engine::PersistentData::dataPath();
    if (!engine::Directory::Exists(folder) && !engine::Directory::CreateDirectory(folder)) return false;
    return engine::File::WriteAllText(path, text);
}

}  // namespace

bool SaveWrites::Write(const std::string& path, std::string_view text) {
    SaveWriteRecord* record = Record();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (WriteOnce(path, text)) {
            // Clears the mark of this path alone; the failed count is a running total and does not
            // go down.
            if (record) record->unsaved.erase(path);
            return true;
        }
    }
    int failed = 0;
    if (record) {
        failed = ++record->failed;
        // A path that is given up twice counts as 2 failures but is held once here.
        record->unsaved.insert(path);
    }
    engine::Log::Warning("Saving '" + path + "' failed " + std::to_string(kAttempts) +
                         " times; the file keeps what it held until a later save of it succeeds (" +
                         std::to_string(failed) + (failed == 1 ? " save" : " saves") + " failed so far)");
    return false;
}

int SaveWrites::FailedCount() {
    engine::Player* player = engine::Player::Current();
    SaveWriteRecord* record = player ? player->FindService<SaveWriteRecord>() : nullptr;
    return record ? record->failed : 0;
}

bool SaveWrites::Unsaved(const std::string& path) {
    engine::Player* player = engine::Player::Current();
    SaveWriteRecord* record = player ? player->FindService<SaveWriteRecord>() : nullptr;
    return record && record->unsaved.contains(path);
}

}  // namespace Tovarin
