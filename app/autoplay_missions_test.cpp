#include "app/autoplay_missions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/text/date_time.h"
#include "meta/missions/missions_manager.h"
#include "scenes/testing/main_game.h"

namespace Tovarin {
namespace {

// After the first campaign battle the autoplay plays the day's mission from the missions page, once: the
// second battle is the Normal track's first fight and the third is the campaign's again.
TEST(AutoplayMissions, TheSecondBattleIsTheDaysMissionAndTheThirdTheCampaignsAgain) {
    Scenes::MainGame game;
    Scenes::HoldCloudClock(game, engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc));
    std::ostringstream out;
    Autoplay::Options options;
    options.battles = 3;
    options.frameTime = Scenes::MainGame::kFrame;
    std::vector<Autoplay::BattleRecord> records;
    Autoplay autoplay(*game.player, options, out);
    autoplay.onBattle = [&records](const Autoplay::BattleRecord& record) { records.push_back(record); };
    ASSERT_EQ(autoplay.Run(), 0) << out.str();

    ASSERT_EQ(records.size(), 3u) << out.str();
    EXPECT_EQ(records[0].mission, "");
    EXPECT_EQ(records[1].mission, "Normal mission 1/10");
    EXPECT_EQ(records[2].mission, "");
    EXPECT_NE(out.str().find("\nBattle 2: Normal mission 1/10, "), std::string::npos) << out.str();
    MissionsManager* missions = MissionsManager::Instance();
    ASSERT_NE(missions, nullptr);
    // A win moves the track on and pays at least the fight's 1000 coins.
    const bool won = records[1].winner == "Player";
    EXPECT_EQ(missions->GetDifficult(DifficultyMode::Normal)->currentLevel, won ? 1 : 0);
    if (won) EXPECT_GE(records[1].coinsEarned, 1000);
}

}  // namespace
}  // namespace Tovarin
