#include "scenes/main_rate_us.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/game_state_controller.h"
#include "engine/core/scene.h"
#include "engine/json/json_record.h"
#include "engine/platform/url_opener.h"
#include "engine/storage/persistent_files.h"
#include "engine/ui/button.h"
#include "meta/analytics/level_analytics_controller.h"
#include "meta/battlefield/result_page.h"
#include "meta/rateus/rate_us_page.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/config/config_loader.h"
#include "shell/testing/answered_sheets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

const engine::DateTime kNow(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc);

bool HoldsLocker(const RateUsPage* page) {
    GameStateController* controller = GameStateController::Instance();
    if (!controller) return false;
    for (const auto& locker : controller->adLockers)
        if (locker.get() == page) return true;
    return false;
}

// A campaign battle of the new game, played to its result page and left through the continue button.
bool PlayAndContinue(MainGame& game) {
    if (!StartCampaignWar(game)) return false;
    ResultPage* result = engine::FindObjectOfType<ResultPage>(true);
    for (int frame = 0; frame < 30 * 600 && !(CurrentPage() == "ResultPage" && result->isAllreadyShown);
         ++frame)
        game.Step();
    if (CurrentPage() != "ResultPage") return false;
    const bool won = result->victory;
    WaitFor(game, "ResultPage");
    PageButton("ResultPage", MainScreens::kContinueButton)->Click();
    game.Step(2);
    return won;
}

class MainRateUsTest : public ::testing::Test {
  protected:
    MainRateUsTest() {
        engine::Application::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        WaitFor(game, "HomePage");
        HoldCloudClock(game, kNow);
        page = engine::FindObjectOfType<RateUsPage>(true);
        button = PageButton("HomePage", kRateUsButton);
    }

    std::string Saved(const std::string& file) const {
        return engine::File::ReadAllText(game.folder.string() + "/" + file).value_or("<none>");
    }
    bool PromptOpen() const { return page->uiPanel && page->uiPanel->state == UIPanel::State::IsOpen; }

    MainGame game;
    std::vector<std::string> opened;
    RateUsPage* page = nullptr;
    engine::Button* button = nullptr;
};

// As shipped the configuration is empty: no button, no locker, no prompt after a win. The battle leaves
// its statistics record.
TEST_F(MainRateUsTest, AsShippedThePromptStaysInertAndTheBattleLeavesItsRecord) {
    ASSERT_NE(page, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(engine::FindObjectOfType<LevelAnalyticsController>(true), nullptr);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_FALSE(HoldsLocker(page));

    ASSERT_TRUE(PlayAndContinue(game)) << "the first battle of a new game is won";
    game.Step(10);
    EXPECT_FALSE(PromptOpen());
    EXPECT_FALSE(HoldsLocker(page));
    EXPECT_EQ(Saved("rateUs.json"), "<none>");
    const LevelAnalyticsController* statistics = engine::FindObjectOfType<LevelAnalyticsController>(true);
    EXPECT_GT(statistics->saveData.startEnemiesCount, 1.0f);
    // Won: every enemy counted at the start died.
    const std::string enemies = engine::ToJson(statistics->saveData.startEnemiesCount);
    EXPECT_EQ(
        Saved("LevelAnalytics.json"),
        R"({"totalLevelCount":1,"missionNormalLevelLoop":1,"missionHardLevelLoop":1,"isInProgress":false,)"
        R"("difficulty":"normal","levelLoop":1,"levelRandom":0,"levelNumber":1,"levelType":"normal",)"
        R"("startEnemiesCount":)" +
            enemies + R"(,"killedEnemiesCount":)" + enemies + "}");
}

// With a configuration whose minimum level is the new game's level 0, the first win opens the prompt over
// the home page; later closes it for three days, and a good rating from the menu opens the store page.
TEST_F(MainRateUsTest, AtTheMinimumLevelAWinOpensThePrompt) {
    ASSERT_NE(page, nullptr);
    testing::StartOnlineConfigs(*ConfigLoader::Instance(), "showDelaySeconds,minLevelToShow\n259200,0\n");
    game.Step(3);
    ASSERT_TRUE(page->currentConfig);
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_TRUE(HoldsLocker(page));

    ASSERT_TRUE(PlayAndContinue(game));
    EXPECT_TRUE(PromptOpen());
    WaitFor(game, "HomePage");
    game.Step(10);
    engine::Button* later = PageButton(kRateUsPage, kRateUsLaterButton);
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->interactable());
    later->Click();
    game.Step(10);
    EXPECT_FALSE(PromptOpen());
    EXPECT_FALSE(HoldsLocker(page));
    EXPECT_EQ(CurrentPage(), "HomePage");
    EXPECT_NE(Saved("rateUs.json").find(R"("nextCloseShowTime":"2027-01-08T12:00)"), std::string::npos);

    // The menu button leads to the prompt; a good rating opens the store page and hides the button.
    EXPECT_TRUE(button->gameObject().activeSelf());
    button->Click();
    WaitFor(game, kRateUsPage);
    PageButton(kRateUsPage, kRateUsGoodButton)->Click();
    WaitFor(game, "HomePage");
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.dunmarrow.tovarin"}));
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_NE(Saved("rateUs.json").find(R"("hasRatedGood":true)"), std::string::npos);
}

}  // namespace
}  // namespace Tovarin::Scenes
