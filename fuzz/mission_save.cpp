// The daily missions' stored record "missionManager". Whatever reads is mended into two playable tracks
// whose rewards are countable, and the record written back reads as the same record.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/json/json_record.h"
#include "fuzz/fuzz_support.h"
#include "meta/missions/missions_manager.h"

namespace {

using Tovarin::DifficultyMode;
using Tovarin::MissionsManager;

// Aborts unless the track carries the mode of its slot, a fight index from 0 to LEVELS_IN_CYCLE -
// 1 and a cycle of at least 0.
void Check(const MissionsManager::Difficult& track, DifficultyMode mode) {
    if (track.mode != mode || track.currentLevel < 0 ||
        track.currentLevel >= MissionsManager::LEVELS_IN_CYCLE || track.cycle < 0) {
        std::fprintf(stderr, "a mended track is out of shape: mode %d, fight %d, cycle %d\n",
                     static_cast<int>(track.mode), track.currentLevel, track.cycle);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tovarin::Fuzz::Game game;
    std::optional<MissionsManager::MissionsDiffs> record;
    std::string error;
    // Text that does not parse, or parses to an empty optional, is an ordinary refusal and ends
    // the run here.
    if (!engine::FromJson(Tovarin::Fuzz::Text(data, size), record, &error) || !record) return 0;
    // Mending comes before the checks and the writing, since a stored record may hold out-of-range
    // values.
    record->Mend();
    Check(record->normal, DifficultyMode::Normal);
    Check(record->hard, DifficultyMode::Hard);
    const std::string written = engine::ToJson(record);
    std::optional<MissionsManager::MissionsDiffs> again;
    // The two written texts are compared, not the input, whose layout and unmended values may
    // differ.
    if (!engine::FromJson(written, again, &error) || engine::ToJson(again) != written) {
        std::fprintf(stderr, "written record does not read back: %s (%s)\n", written.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}
