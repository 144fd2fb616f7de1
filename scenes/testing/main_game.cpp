/*
 * Runs the main scene for tests and drives it the way a user would. A game object owns the
 * settings, data folder and player, while the free functions reach the running screens, battle and
 * clock through their global instances. They therefore act on whichever game is running, and the
 * waiting helpers step that game frame by frame until a condition holds.
 */
#include "scenes/testing/main_game.h"

#include <gtest/gtest.h>

#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/tutorial/battle_tutorials.h"
#include "meta/tutorial/cards_tutorial.h"
#include "meta/tutorial/chest_tutorial.h"
#include "meta/tutorial/first_run_tutorial.h"
#include "meta/tutorial/tutorial.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/framework_boot.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_pointer.h"
#include "scenes/main_scene.h"
#include "scenes/main_screens.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

MainGame::MainGame(bool start, Tutorial tutorial) : settingsScope(settings) {
    engine::PersistentData::SetDataPath(folder.string());
    // The tutorial keys are stored before starting, so the scene already finds them when it loads.
    // They are stored even when the start is left to the caller, who can still overwrite them.
    if (tutorial == Tutorial::Finished) FinishTutorial(settings);
    if (start) Start();
}

void MainGame::Start() {
    player = std::make_unique<engine::Player>();
    RegisterAllTypes();
    BootFramework();
    RegisterMainScene(player->scenes());
    player->scenes().LoadScene(kMainSceneName);
    player->StepFrames(kStartFrames, kFrame);
}

MainGame::~MainGame() {
    // A game that was never started has no player to quit. Otherwise the player is destroyed while
    // the data path still names this game's folder.
    if (player) player->Quit();
    player.reset();
    engine::PersistentData::SetDataPath("");
}

// Null when there is no battle manager, no player team or no bag ability on it.
BagAbility* MainGame::Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* team = battle ? battle->player.get() : nullptr;
    return team ? team->GetAbility<BagAbility>() : nullptr;
}

EndBattleButton* MainGame::ContinueButton() {
    ResultPage* page = engine::FindObjectOfType<ResultPage>(true);
    return page ? page->endBattleButton.get() : nullptr;
}

void FinishTutorial(engine::SettingsStore& store) {
    store.SetInt(Tovarin::Tutorial::kStartedKey, 1);
    // This key counts as done at 0, unlike the others, which are set to 1.
    store.SetInt(FirstRunTutorial::kFirstRunKey, 0);
    store.SetInt(CardsTutorial::kDoneKey, 1);
    store.SetInt(ChestTutorial::kDoneKey, 1);
    store.SetInt(HeroChestTutorial::kDoneKey, 1);
    store.SetInt(AutoTutorial::kDoneKey, 1);
}

std::string CurrentPage() {
    UIStateController* screens = UIStateController::Instance();
    UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
    return state ? state->name : "";
}

void WaitFor(MainGame& game, const std::string& page, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        UIStateController* screens = UIStateController::Instance();
        // Being on the page is not enough: the delay must also have run out. The check comes
        // before the step, so a page that is already ready costs no frame. The default 300 frames
        // are 10 seconds of game time at 1/30 second each.
        if (CurrentPage() == page && screens && screens->delay <= 0) return;
        game.Step();
    }
    // The failure returns from this function only; the calling test goes on unless it checks for
    // it.
    FAIL() << "the page " << page << " was not reached; the screens show " << CurrentPage();
}

engine::Button* PageButton(const char* page, const char* button) {
    UIStateController* screens = UIStateController::Instance();
    return screens ? FindPageButton(*screens, page, button) : nullptr;
}

void OpenSetupPage(MainGame& game) {
    WaitFor(game, "HomePage");
    PageButton("HomePage", MainScreens::kPlayButton)->Click();
    WaitFor(game, "BattleSettingsPage");
}

bool StartCampaignWar(MainGame& game) {
    OpenSetupPage(game);
    PageButton("BattleSettingsPage", MainScreens::kFightButton)->Click();
    WarManager* war = WarManager::Instance();
    // Stops early once the war runs, and does not step at all without a war manager.
    for (int frame = 0; frame < 300 && war && !war->IsWarRunning(); ++frame) game.Step();
    return war && war->IsWarRunning();
}

void HoldCloudClock(MainGame& game, engine::DateTime now) {
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    // Without a source the fetch fails at once; a failed clock never fetches again by itself.
    clock->cloudTimeFormats.clear();
    clock->Reconnect();
    game.Step(2);
    // The time must be in place before the event fires, because its listeners may read it.
    CloudTimeManager::Shared()->now = now;
    clock->IsLoaded = true;
    clock->onLoadTimeData.Invoke();
}

void TickCloudClock(engine::DateTime now) {
    CloudTimeManager* clock = CloudTimeManager::Instance();
    ASSERT_NE(clock, nullptr);
    CloudTimeManager::Shared()->now = now;
    // Walks a copy, so a listener may add or remove callbacks while it runs. Listeners whose
    // target is destroyed are skipped.
    for (const TickListener& listener : std::vector<TickListener>(clock->onTickCallbacks))
        if (!listener.targetDestroyed()) listener();
}

engine::DateTime CloudClockNow() {
    return CloudTimeManager::now();
}

void TapNewGameHeroBox(MainGame& game) {
    WaitFor(game, "HomePage");
    HoldCloudClock(game, engine::DateTime(2027, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc));
    // The first tick stores the time; the box is due from the next one on.
    game.Step(2);
    engine::Button* box = PageButton("HomePage", kHeroBoxButton);
    ASSERT_NE(box, nullptr);
    // The tap below goes to a screen point instead of calling the button's click directly, so the
    // box has to be visible and interactable first.
    ASSERT_TRUE(box->gameObject().activeInHierarchy());
    ASSERT_TRUE(box->interactable());
    auto* rect = box->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    PointerGesture tap = PointerGesture::Tap(ScreenPointOf(*rect));
    while (tap.Feed()) game.Step();
    // One more frame runs after the gesture has nothing left to feed.
    game.Step();
}

}  // namespace Tovarin::Scenes
