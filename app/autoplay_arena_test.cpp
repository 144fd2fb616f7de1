#include "app/autoplay_arena.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/testing/autoplay_run.h"
#include "engine/text/date_time.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {
namespace {

// Once the arena is open the run takes its free challenges there: the offered name, then a fight a try,
// each followed by the line that says how the rating moved; the tries are counted down in the service.
TEST(AutoplayArena, AtLevelIndex30TheFreeChallengesAreFoughtAndTheRatingChangesPrinted) {
    Scenes::MainGame game;
    Scenes::WaitFor(game, "HomePage");
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    CloudTimeManager::Shared()->currentState = CloudTimeManager::State::Initialized;
    game.Step(30);
    Scenes::MainGame::Wallet()->SetCurrentLevel(30);
    auto* arena = LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(arena->HasRecord());

    const AutoplayRun run = PlayBattles(game, 2);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string& text = run.out;
    const std::regex line(
        R"(Arena fight (\d) against [^:]+: rating (-?\d+) -> (-?\d+) \((\+?-?\d+)\), ladder position \d+)");
    int fights = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        ++fights;
        EXPECT_EQ(std::stoi((*it)[1]), fights);
        const int change = std::stoi((*it)[3]) - std::stoi((*it)[2]);
        // A loss costs 5, a win gains at least 7.
        EXPECT_TRUE(change == -5 || change >= 7) << (*it)[0];
        EXPECT_EQ(std::stoi((*it)[4]), change);
    }
    EXPECT_EQ(fights, 2) << text;
    EXPECT_TRUE(arena->PlayerInitialized());
    int left = 0;
    int total = 0;
    arena->GetDailyTries(left, total);
    EXPECT_EQ(left, 3);
}

}  // namespace
}  // namespace Tovarin
