#include "app/autoplay_missions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/testing/autoplay_run.h"
#include "engine/text/date_time.h"
#include "meta/missions/missions_manager.h"
#include "scenes/testing/main_game.h"

namespace Tovarin {
namespace {

// Once the campaign has passed level index 10 the autoplay plays the day's mission from the missions page,
// once: the first battle is the Normal track's first fight and the next ones are the campaign's again.
// Before that the missions wait.
TEST(AutoplayMissions, PastTheNormalTracksFirstLevelTheDaysMissionIsPlayedOnce) {
    Scenes::MainGame game(false);
    game.folder.Write("main.json", R"({"softCoin":1000,"hardCoin":50,"heroBoxCount":0,"currentLevel":11})");
    game.Start();
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    const AutoplayRun run = PlayBattles(game, 3);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<Autoplay::BattleRecord>& records = run.records;
    ASSERT_EQ(records.size(), 3u) << run.out;
    EXPECT_EQ(records[0].mission, "Normal mission 1/10");
    EXPECT_EQ(records[1].mission, "");
    EXPECT_EQ(records[2].mission, "");
    EXPECT_NE(run.out.find("\nBattle 1: Normal mission 1/10, "), std::string::npos) << run.out;
    MissionsManager* missions = MissionsManager::Instance();
    ASSERT_NE(missions, nullptr);
    // A win moves the track on and pays at least the fight's 1000 coins.
    const bool won = records[0].winner == "Player";
    EXPECT_EQ(missions->GetDifficult(DifficultyMode::Normal)->currentLevel, won ? 1 : 0);
    if (won) {
        EXPECT_GE(records[0].coinsEarned, 1000);
    }
}

TEST(AutoplayMissions, ANewGamePlaysTheCampaignOnly) {
    Scenes::MainGame game;
    Scenes::HoldCloudClock(game, AutoplayTestDay());
    const AutoplayRun run = PlayBattles(game, 2);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.records.size(), 2u) << run.out;
    for (const Autoplay::BattleRecord& record : run.records) EXPECT_EQ(record.mission, "") << run.out;
}

}  // namespace
}  // namespace Tovarin
