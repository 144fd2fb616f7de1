#pragma once

#include <memory>
#include <string>

#include "engine/storage/settings_store.h"
#include "engine/testing/temp_folder.h"
#include "engine/text/date_time.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"

namespace engine {
class Button;
}

namespace Tovarin {
class BagAbility;
class EndBattleButton;
}  // namespace Tovarin

namespace Tovarin::Scenes {

// One game as the app runs it: a data folder of its own (a new install unless files are put there before
// `Start`), stored settings, its own Player, the types registered, the framework booted and the main scene
// loaded and started.
class MainGame {
  public:
    static constexpr float kFrame = 1.0f / 30.0f;
    // The scene loads in the background, then its objects wake and start.
    static constexpr int kStartFrames = 5;

    // Whether the game's settings hold a finished tutorial (what most tests want: the home page first,
    // the card button and auto-cast free) or none, as on a real first launch.
    enum class Tutorial { Finished, New };

    // Starts at once unless `start` is false (to seed the data folder first).
    explicit MainGame(bool start = true, Tutorial tutorial = Tutorial::Finished);
    ~MainGame();
    MainGame(const MainGame&) = delete;
    MainGame& operator=(const MainGame&) = delete;

    void Start();
    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    static BagAbility* Wallet();
    static EndBattleButton* ContinueButton();

    engine::ManualStopwatchClock clock;
    engine::ScopedStopwatchClock clockScope{clock};
    engine::TempFolder folder{"tovarin-game"};
    engine::SettingsStore settings;
    engine::SettingsStore::Scope settingsScope;
    std::unique_ptr<engine::Player> player;
};

// Stores every tutorial step as done.
void FinishTutorial(engine::SettingsStore& settings);

// The page the main screens show ("" when none).
std::string CurrentPage();

// Steps until `page` is shown and the screens take requests again; a test failure when it is not reached.
void WaitFor(MainGame& game, const std::string& page, int maxFrames = 300);

// The button of that name on a page of the main screens, or null.
engine::Button* PageButton(const char* page, const char* button);

// From the home page's play button to the setup page, ready for taps.
void OpenSetupPage(MainGame& game);

// From the home page through the setup page's fight button until the war runs; false when it did not start.
bool StartCampaignWar(MainGame& game);

// Takes the game's cloud clock off the network: it asks no time source any more, counts as loaded at `now`
// and goes on with the frames from there, so timers on it run on game frames alone.
void HoldCloudClock(MainGame& game, engine::DateTime now);

// Moves the held clock to `now` and runs its tick listeners once.
void TickCloudClock(engine::DateTime now);

// The held clock's time.
engine::DateTime CloudClockNow();

// On the home page of a new game: holds the clock, lets the hero box fall due and taps it where it shows.
void TapNewGameHeroBox(MainGame& game);

}  // namespace Tovarin::Scenes
