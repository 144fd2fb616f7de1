#include "scenes/main_screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/flow/war_manager.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/hud/canvas_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/testing/main_game.h"
#include "shell/audio/audio_manager.h"
#include "shell/audio/settings_manager.h"
#include "shell/save/save_manager.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

// Waits for the page, then clicks its button as a player would.
void Press(MainGame& game, const char* page, const char* button) {
    WaitFor(game, page);
    engine::Button* target = PageButton(page, button);
    ASSERT_NE(target, nullptr) << page << " has no " << button;
    target->Click();
}

UIPanel* PagePanel(const char* page) {
    UIStateController::State* state = UIStateController::Instance()->FindState(page);
    return state && !state->uiPanels.empty() ? state->uiPanels.front().get() : nullptr;
}

struct ClosingCase {
    const char* page;
    const char* button;
    // The screen trigger the button fires when it counts; empty for one that calls a manager.
    const char* trigger;
    // The clicks that lead from the home page to `page`.
    std::vector<std::pair<const char*, const char*>> road;
};

// A panel that is closing still shows its buttons for a moment; a click on one of them counts for
// nothing: no trigger, no purchase, no settings change.
TEST(MainScreensTest, AClickOnAClosingPanelsButtonFiresNothing) {
    const std::pair<const char*, const char*> toSetup{"HomePage", MainScreens::kPlayButton};
    const std::pair<const char*, const char*> toSettings{"HomePage", MainScreens::kSettingsButton};
    const std::vector<ClosingCase> cases = {
        {"HomePage", MainScreens::kPlayButton, "Next", {}},
        {"HomePage", MainScreens::kSettingsButton, "SettingsPage", {}},
        {"BattleSettingsPage", MainScreens::kFightButton, "FightPage", {toSetup}},
        {"BattleSettingsPage", MainScreens::kBackButton, "HomePage", {toSetup}},
        {"BattleSettingsPage", MainScreens::kBuyCardButton, "", {toSetup}},
        {"SettingsPage", MainScreens::kMusicButton, "", {toSettings}},
        {"SettingsPage", MainScreens::kSFXButton, "", {toSettings}},
        {"SettingsPage", MainScreens::kBackButton, "Back", {toSettings}},
    };
    for (const ClosingCase& test : cases) {
        SCOPED_TRACE(std::string(test.page) + " " + test.button);
        MainGame game;
        for (const auto& [page, button] : test.road) Press(game, page, button);
        WaitFor(game, test.page);
        UIPanel* panel = PagePanel(test.page);
        engine::Button* button = PageButton(test.page, test.button);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(panel->state, UIPanel::State::IsOpen);
        ASSERT_TRUE(button->interactable());

        panel->Close();
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << "the panel is still closing";
        const int coins = MainGame::Wallet()->SoftCoin.Value();
        const SaveManager::SettingsData sound = *SaveManager::Instance()->_SettingsData;
        button->Click();

        engine::Animator* graph = UIStateController::Instance()->animator();
        for (const std::string& trigger : graph->triggerNames())
            EXPECT_FALSE(graph->GetTrigger(trigger)) << trigger << " was fired";
        EXPECT_EQ(MainGame::Wallet()->SoftCoin.Value(), coins);
        EXPECT_EQ(SaveManager::Instance()->_SettingsData->music, sound.music);
        EXPECT_EQ(SaveManager::Instance()->_SettingsData->sfx, sound.sfx);
        game.Step(10);
        EXPECT_EQ(CurrentPage(), test.page) << "the screens moved on";
    }
}

nlohmann::json ReadSettingsFile(const MainGame& game) {
    std::ifstream in(game.folder.string() + SaveManager::kSettingsFile);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

float Gain(const std::string& group) {
    return AudioManager::Instance()->mainMixer->EffectiveGain(group);
}

// From the home page to the settings, music off: the music falls silent at once, the effects play on,
// "/settings.json" says so and the toggle shows it; back on the home page, and a new game in the same
// folder starts with the music off.
TEST(MainScreensTest, TheSettingsPageSwitchesTheMusicOffAndTheFileFollows) {
    nlohmann::json file;
    {
        MainGame game;
        AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        const std::string musicGroup = audio->musicSource->outputGroup();
        const std::string sfxGroup = audio->sfxSource->outputGroup();
        ASSERT_FLOAT_EQ(Gain(musicGroup), 1.0f);

        Press(game, "HomePage", MainScreens::kSettingsButton);
        WaitFor(game, "SettingsPage");
        SettingsManager* settings = SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->MusicOption.Enable()) << "shown from the saved settings";
        Press(game, "SettingsPage", MainScreens::kMusicButton);

        float musicDb = 0;
        ASSERT_TRUE(audio->mainMixer->GetFloat(AudioManager::kMusicVolumeParameter, musicDb));
        EXPECT_FLOAT_EQ(musicDb, AudioManager::kVolumeOffDb);
        EXPECT_LT(Gain(musicGroup), 1e-4f);
        EXPECT_FLOAT_EQ(Gain(sfxGroup), 1.0f);
        EXPECT_FALSE(settings->MusicOption.Enable());
        EXPECT_EQ(settings->MusicOption.image->sprite, settings->MusicOption.disableIcon);
        file = ReadSettingsFile(game);
        ASSERT_TRUE(file.is_object()) << file;
        EXPECT_EQ(file.value("music", true), false);
        EXPECT_EQ(file.value("sfx", false), true);

        Press(game, "SettingsPage", MainScreens::kBackButton);
        WaitFor(game, "HomePage");
    }

    MainGame again(false);
    std::ofstream(again.folder.string() + SaveManager::kSettingsFile) << file.dump();
    again.Start();
    EXPECT_LT(Gain(AudioManager::Instance()->musicSource->outputGroup()), 1e-4f);
    Press(again, "HomePage", MainScreens::kSettingsButton);
    WaitFor(again, "SettingsPage");
    EXPECT_FALSE(SettingsManager::Instance()->MusicOption.Enable());
    Press(again, "SettingsPage", MainScreens::kMusicButton);
    EXPECT_FLOAT_EQ(Gain(AudioManager::Instance()->musicSource->outputGroup()), 1.0f);
    EXPECT_EQ(ReadSettingsFile(again).value("music", false), true);
}

// The pause page stops the game's clock (its graph state scales time to 0) while its own screens run on
// real time; resuming brings the clock back.
TEST(MainScreensTest, ThePausePageStopsTheGameUntilResumed) {
    MainGame game;
    Press(game, "HomePage", MainScreens::kPlayButton);
    Press(game, "BattleSettingsPage", MainScreens::kFightButton);
    WaitFor(game, "FightPage");
    for (int frame = 0; frame < 300 && !(WarManager::Instance() && WarManager::Instance()->IsWarRunning());
         ++frame)
        game.Step();
    ASSERT_TRUE(WarManager::Instance()->IsWarRunning());
    game.Step(10);
    ASSERT_TRUE(PageButton("FightPage", MainScreens::kPauseButton)->interactable());

    Press(game, "FightPage", MainScreens::kPauseButton);
    WaitFor(game, "PausePage");
    ASSERT_EQ(UIStateController::Instance()->animator()->GetCurrentStateName(), "PausePage");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const double paused = engine::Time::time();
    game.Step(30);
    EXPECT_EQ(engine::Time::time(), paused);
    EXPECT_TRUE(WarManager::Instance()->IsWarRunning());

    Press(game, "PausePage", MainScreens::kResumeButton);
    WaitFor(game, "FightPage");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game.Step(30);
    EXPECT_GT(engine::Time::time(), paused);
}

// A whole campaign battle through the pages; the result page's continue button selects the campaign's
// page of the bottom bar and the screens go to the home page that shows it.
TEST(MainScreensTest, TheContinueButtonGoesWhereItsPageSelectionSays) {
    MainGame game;
    CanvasManager* canvas = CanvasManager::Instance();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas, UIStateController::Instance()->gameObject().GetComponent<CanvasManager>());
    canvas->previousPage = -1;
    Press(game, "HomePage", MainScreens::kPlayButton);
    Press(game, "BattleSettingsPage", MainScreens::kFightButton);
    WaitFor(game, "FightPage");
    ResultPage* result = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(result, nullptr);
    for (int frame = 0; frame < 30 * 600 && !(CurrentPage() == "ResultPage" && result->isAllreadyShown);
         ++frame)
        game.Step();
    ASSERT_EQ(CurrentPage(), "ResultPage") << "the battle did not end";
    EXPECT_EQ(canvas->previousPage, -1);

    Press(game, "ResultPage", MainScreens::kContinueButton);
    EXPECT_EQ(canvas->previousPage, CanvasManager::kLevelsPage);
    WaitFor(game, "HomePage");
    EXPECT_EQ(CurrentPage(), "HomePage");
    EXPECT_EQ(canvas->previousPage, CanvasManager::kLevelsPage);
}

}  // namespace
}  // namespace Tovarin::Scenes
