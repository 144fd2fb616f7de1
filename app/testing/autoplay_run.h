#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/text/date_time.h"
#include "scenes/testing/main_game.h"

namespace Tovarin {

// What one autoplay run of a test game printed and played.
struct AutoplayRun {
    int exitCode = -1;
    std::string out;
    std::vector<Autoplay::BattleRecord> records;
};

// The day the autoplay tests hold the cloud clock at (box timers, missions and quests run on it).
inline engine::DateTime AutoplayTestDay() {
    return engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);
}

// Plays `battles` battles of a started `game` at the test frame; `tweak` may change the options first.
inline AutoplayRun PlayBattles(Scenes::MainGame& game, int battles,
                               const std::function<void(Autoplay::Options&)>& tweak = nullptr) {
    std::ostringstream out;
    Autoplay::Options options;
    options.battles = battles;
    options.frameTime = Scenes::MainGame::kFrame;
    if (tweak) tweak(options);
    AutoplayRun run;
    Autoplay autoplay(*game.player, options, out);
    autoplay.onBattle = [&run](const Autoplay::BattleRecord& record) { run.records.push_back(record); };
    run.exitCode = autoplay.Run();
    run.out = out.str();
    return run;
}

}  // namespace Tovarin
