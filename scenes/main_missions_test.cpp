/*
 * Drives the daily missions inside a running game with the clock held at one fixed moment. Begin
 * starts the game, waits for the first load and replaces the stored record; the tests then change
 * the live tracks through Track, take results through Finish and read the cards back through Look.
 * Fights are not played: a test sets the fight's index and asks the manager for the result. The
 * numbers follow one scheme: a track's mode value, 10 or 30, plus the fight's index from 0 gives
 * the level, while the card shows the index plus one.
 */
#include "scenes/main_missions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/feedback/money_particles_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/hud/canvas_manager.h"
#include "meta/missions/difficulty_ui_info.h"
#include "meta/missions/missions_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// 5 h 7 min 9 s before midnight.
const DateTime kNow(2026, 3, 1, 18, 52, 51, DateTimeKind::Utc);
const DateTime kMidnight(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc);

// A missing file reads as an empty text, so a search for a saved value fails as an ordinary
// expectation.
std::string SavedText() {
    return engine::File::ReadAllText(SaveManager::DataFilePath("/missionManager.json")).value_or("");
}

DifficultyUIInfo* Card(DifficultyMode mode) {
    // Cards are matched by their difficulty and not by object name; the result is null when none
    // has the mode.
    for (DifficultyUIInfo* card : engine::FindObjectsOfType<DifficultyUIInfo>(true))
        if (card->difficulty == mode) return card;
    return nullptr;
}

// Dead rows and rows without a text are skipped, so the list can be shorter than the rows. A
// reward row has one text, its count, such as x1000.
std::vector<std::string> RowTexts(const std::vector<engine::Ref<engine::GameObject>>& rows) {
    std::vector<std::string> texts;
    for (const engine::Ref<engine::GameObject>& row : rows)
        if (engine::GameObject* object = row.get())
            if (engine::Text* text = object->GetComponentInChildren<engine::Text>(true))
                texts.push_back(text->text());
    return texts;
}

// What a card shows: its counter (empty when hidden), its reward rows and whether it can be attacked.
struct CardView {
    std::string round;
    std::vector<std::string> rewards;
    bool rewardsShown = false;
    bool attack = false;
};

CardView Look(DifficultyMode mode) {
    CardView view;
    DifficultyUIInfo* card = Card(mode);
    // A missing card gives the default view: empty texts and both flags false.
    if (!card) return view;
    // The text's own active flag decides, so a hidden counter gives an empty string even if it
    // still holds old text.
    if (card->roundText && card->roundText->gameObject().activeSelf()) view.round = card->roundText->text();
    // Rows are listed even when their container is off; rewardsShown tells whether the container
    // is on.
    view.rewards = RowTexts(card->rewardObjects);
    view.rewardsShown = card->rewardContainer && card->rewardContainer->activeSelf();
    view.attack = card->buttleButton && card->buttleButton->interactable();
    return view;
}

// Gives one entry for each cell in the field's order, as name-level, or a dash for an empty cell.
// The overload for a stored level writes the same form, so a field and a level can be compared as
// two lists.
std::vector<std::string> Describe(const ArmyFieldAbility& field) {
    std::vector<std::string> cells;
    for (const engine::Ref<ArmyCell>& cell : field.armyCells) {
        const ArmyCell* live = cell.get();
        const std::optional<Squad>& squad = live ? live->currentSquad : std::nullopt;
        cells.push_back(
            squad && squad->squadInfo ? squad->squadInfo->name() + "-" + std::to_string(squad->level) : "-");
    }
    return cells;
}

std::vector<std::string> Describe(const LevelsManager::Level& level) {
    std::vector<std::string> cells;
    // A squad without info or with a level below 0 marks an empty place. It must still add a dash,
    // or the later entries would shift against the field's cells.
    for (const Squad& squad : level.squads)
        cells.push_back(squad.squadInfo && squad.level >= 0
                            ? squad.squadInfo->name() + "-" + std::to_string(squad.level)
                            : "-");
    return cells;
}

ArmyFieldAbility* EnemyField() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* enemy = battle ? battle->enemy.get() : nullptr;
    return enemy ? enemy->GetComponentInChildren<ArmyFieldAbility>(true) : nullptr;
}

class MainMissionsTest : public ::testing::Test {
  protected:
    MainMissionsTest() : game(false) {}

    // The game started and the missions read from the data folder at kNow, as at their first load
    // (whatever day the clock's first time gave them). `record` is the stored one, none for a new game.
    void Begin(const std::string& record = "") {
        game.Start();
        WaitFor(game, "HomePage");
        HoldCloudClock(game, kNow);
        game.Step(2);
        TickCloudClock(kNow);
        ASSERT_NE(Missions(), nullptr);
        ASSERT_TRUE(Missions()->IsLoaded());
        const std::string path = SaveManager::DataFilePath("/missionManager.json");
        // The game's own first load has already saved a record; without removing it, an empty
        // argument would not act as a new game.
        std::filesystem::remove(path);
        if (!record.empty()) engine::File::WriteAllText(path, record);
        Missions()->LoadSaves();
    }

    static MissionsManager* Missions() { return MissionsManager::Instance(); }
    // Returns the manager's own track, so assigning to it changes the live state. That alone
    // neither saves the record nor redraws a card.
    static MissionsManager::Difficult& Track(DifficultyMode mode) { return *Missions()->GetDifficult(mode); }

    // Goes through the home page's button, so the home page must be showing or on its way.
    void OpenMissionsPage() {
        WaitFor(game, "HomePage");
        engine::Button* button = PageButton("HomePage", kMissionsButton);
        ASSERT_NE(button, nullptr);
        button->Click();
        WaitFor(game, kMissionsPage);
    }

    // The result step of a finished mission fight with `picked` coins picked up.
    static std::vector<std::string> Finish(DifficultyMode mode, bool isWin, int picked) {
        // The manager pays the track in currentMode and adds the picked up coins to the sum, so
        // both are set before GetResult.
        Missions()->currentMode = mode;
        engine::FindObjectOfType<MoneyParticlesSystem>(true)->moneyCount = picked;
        ResultPage* page = engine::FindObjectOfType<ResultPage>(true);
        // Cleared so that the returned rows belong to this result only.
        page->rewardObjects.clear();
        page->victory = isWin;
        Missions()->GetResult(page, isWin);
        return RowTexts(page->rewardObjects);
    }

    MainGame game;
};

TEST_F(MainMissionsTest, TheFirstLoadResetsBothTracksSavesThemAndTheCardsShowFightOne) {
    Begin();
    EXPECT_EQ(Missions()->resetTime, kMidnight);
    EXPECT_EQ(Track(DifficultyMode::Normal).mode, DifficultyMode::Normal);
    EXPECT_EQ(Track(DifficultyMode::Hard).mode, DifficultyMode::Hard);
    const std::string saved = SavedText();
    // The mode is stored as its number, 10 for normal and 30 for hard.
    EXPECT_NE(saved.find(R"("normal":{"mode":10,"currentLevel":0,"cycle":0,"isLock":false})"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(R"("hard":{"mode":30,"currentLevel":0,"cycle":0,"isLock":false})"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("2026-03-02T00:00:00"), std::string::npos) << saved;

    OpenMissionsPage();
    const CardView normal = Look(DifficultyMode::Normal);
    // Index 0 is shown as fight 1. Its coins are the track's base, 1000 or 2000, with nothing
    // added for later fights or cycles.
    EXPECT_EQ(normal.round, "1/10");
    EXPECT_EQ(normal.rewards, std::vector<std::string>{"x1000"});
    EXPECT_TRUE(normal.attack);
    const CardView hard = Look(DifficultyMode::Hard);
    EXPECT_EQ(hard.round, "1/10");
    EXPECT_EQ(hard.rewards, std::vector<std::string>{"x2000"});
    EXPECT_TRUE(hard.attack);
    engine::Button* attack = PageButton(kMissionsPage, kNormalAttackButton);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->gameObject().GetComponentInChildren<engine::Text>(true)->text(), "Attack");

    // The countdown to midnight, two digits each.
    TickCloudClock(kNow);
    // The tick put the clock back to kNow after the frames spent opening the page. OnUpdate is
    // called by hand, so no further time passes before the text is read.
    Missions()->OnUpdate();
    EXPECT_EQ(Missions()->resetText->text(), "New missions in 05h:07m:09s");
}

TEST_F(MainMissionsTest, ACardShownBeforeTheFirstTrustedTimeIsOffUntilTheMissionsLoad) {
    Begin();
    // As before the first trusted time.
    Missions()->saveData.reset();
    // The data is gone before the page opens, so the card has to draw itself without a track to
    // read.
    OpenMissionsPage();
    const CardView before = Look(DifficultyMode::Normal);
    EXPECT_EQ(before.round, "");
    EXPECT_FALSE(before.rewardsShown);
    EXPECT_FALSE(before.attack);
    // A tap on it starts nothing.
    Card(DifficultyMode::Normal)->SelectDifficulty();
    // Had the tap gone through, the missions would now be the enemy source.
    EXPECT_NE(BattleManager::Instance()->EnemySetupSource()->Kind(), ArmySetupSourceKind::Missions);

    Missions()->LoadSaves();
    // The page is still open and no frame has run, so the load itself has to redraw the card.
    const CardView after = Look(DifficultyMode::Normal);
    EXPECT_EQ(after.round, "1/10");
    EXPECT_TRUE(after.attack);

    // Missions made while the clock still asks wait for its time; with the time known they load at once.
    struct Case {
        CloudTimeManager::State state;
        bool loadedAtOnce;
    };
    for (const Case& c : {Case{CloudTimeManager::State::Initializing, false},
                          Case{CloudTimeManager::State::Initialized, true}}) {
        // Set before the component is added, because a manager added to an active object decides
        // there and then whether to load or wait.
        CloudTimeManager::Shared()->currentState = c.state;
        engine::GameObject* object = engine::GameObject::Create("LateMissions");
        auto* late = object->AddComponent<MissionsManager>();
        EXPECT_EQ(late->IsLoaded(), c.loadedAtOnce);
        // In the first case this event brings the load; in the second it comes after the load and
        // must leave the manager loaded.
        CloudTimeManager::Instance()->onLoadTimeData.Invoke();
        EXPECT_TRUE(late->IsLoaded());
        // Destroyed at once, so the next case doesn't start with this extra manager still
        // listening.
        engine::DestroyImmediate(object);
    }
}

TEST_F(MainMissionsTest, TheAttackButtonLaysOutTheTracksLevelAndOpensTheSetupPageAfterAMoment) {
    Begin();
    // Index 3 is the fourth fight; on the hard track it means level 30 + 3 = 33, which is looked
    // up below.
    Track(DifficultyMode::Hard).currentLevel = 3;
    OpenMissionsPage();
    PageButton(kMissionsPage, kHardAttackButton)->Click();
    ASSERT_EQ(BattleManager::Instance()->EnemySetupSource(), Missions());
    EXPECT_EQ(Missions()->currentMode, DifficultyMode::Hard);
    EXPECT_EQ(Missions()->CurrentStep(), 3);
    const LevelsManager::Level* level = nullptr;
    ASSERT_TRUE(LevelsManager::Instance()->TryGetLevel(33, level));
    // The army is laid out by the click itself, before the page changes.
    EXPECT_EQ(Describe(*EnemyField()), Describe(*level));

    game.Step(static_cast<int>(1.2f / MainGame::kFrame));
    // After 1.2 s the missions page is still the current one; the change has to come within the
    // next wait.
    EXPECT_EQ(CurrentPage(), kMissionsPage);
    WaitFor(game, "BattleSettingsPage", 30);

    // The setup page's back button and the result's continue both lead to the missions page.
    PageButton("BattleSettingsPage", MainScreens::kBackButton)->Click();
    WaitFor(game, kMissionsPage);
    PageButton(kMissionsPage, kHardAttackButton)->Click();
    // The limit is larger than above, as this wait covers the whole delay and not just what is
    // left of it after 1.2 s.
    WaitFor(game, "BattleSettingsPage", 120);
    MainGame::ContinueButton()->OnEndBattleClick();
    WaitFor(game, kMissionsPage);
    EXPECT_EQ(CanvasManager::Instance()->previousPage, CanvasManager::kMissionsPage);
}

TEST_F(MainMissionsTest, TheSecondNormalWinPaysItsCoinsGemsAndPickedUpCoinsAndMovesOn) {
    Begin();
    Track(DifficultyMode::Normal).currentLevel = 1;
    BagAbility* wallet = MainGame::Wallet();
    // Balances are compared as differences, so the test doesn't depend on what the started game
    // already holds.
    const int coins = wallet->SoftCoin.Value();
    const int gems = wallet->HardCoin.Value();

    // 25 x 1 + 1000 for the fight plus 30 picked up makes 1055, all in one row; the 5 gems get
    // their own.
    EXPECT_EQ(Finish(DifficultyMode::Normal, true, 30), (std::vector<std::string>{"x1055", "x5"}));
    EXPECT_EQ(wallet->SoftCoin.Value(), coins + 1055);
    EXPECT_EQ(wallet->HardCoin.Value(), gems + 5);
    EXPECT_EQ(Track(DifficultyMode::Normal).currentLevel, 2);
    // The win saves by itself, as Finish calls nothing but GetResult on the manager.
    EXPECT_NE(SavedText().find(R"("normal":{"mode":10,"currentLevel":2)"), std::string::npos);
    EXPECT_EQ(Track(DifficultyMode::Hard).currentLevel, 0);
}

TEST_F(MainMissionsTest, AHardLossPaysOnlyThePickedUpCoinsAndKeepsTheFight) {
    Begin();
    Track(DifficultyMode::Hard).currentLevel = 4;
    // The file still has index 0, as the 4 was set in memory only. If a loss saved the record, the
    // file would change to 4 and the last comparison would fail.
    const std::string saved = SavedText();
    BagAbility* wallet = MainGame::Wallet();
    const int coins = wallet->SoftCoin.Value();
    const int gems = wallet->HardCoin.Value();

    // No part of the fight's own reward is paid: 40 picked up gives 40.
    EXPECT_EQ(Finish(DifficultyMode::Hard, false, 40), std::vector<std::string>{"x40"});
    EXPECT_EQ(wallet->SoftCoin.Value(), coins + 40);
    EXPECT_EQ(wallet->HardCoin.Value(), gems);
    EXPECT_EQ(Track(DifficultyMode::Hard).currentLevel, 4);
    EXPECT_EQ(SavedText(), saved);
}

TEST_F(MainMissionsTest, TheTenthWinLocksOnlyThatTrackAndItsCard) {
    Begin();
    OpenMissionsPage();
    // Index 9 is the tenth and last fight: 25 x 9 + 2000 = 2225 coins, with 10 gems.
    Track(DifficultyMode::Hard).currentLevel = 9;
    EXPECT_EQ(Finish(DifficultyMode::Hard, true, 0), (std::vector<std::string>{"x2225", "x10"}));
    EXPECT_TRUE(Track(DifficultyMode::Hard).isLock);
    // The index goes back to 0 along with the lock, so only isLock tells this finished track from
    // a fresh one.
    EXPECT_EQ(Track(DifficultyMode::Hard).currentLevel, 0);
    EXPECT_FALSE(Track(DifficultyMode::Normal).isLock);

    // The page shown again, as after the continue button.
    PageButton(kMissionsPage, MainScreens::kBackButton)->Click();
    OpenMissionsPage();
    const CardView hard = Look(DifficultyMode::Hard);
    // A locked card looks the same as one without data: counter and rewards hidden, button off.
    EXPECT_EQ(hard.round, "");
    EXPECT_FALSE(hard.rewardsShown);
    EXPECT_FALSE(hard.attack);
    const CardView normal = Look(DifficultyMode::Normal);
    EXPECT_EQ(normal.round, "1/10");
    EXPECT_TRUE(normal.attack);
}

// The battle statistics read the fight's track and step through the enemy source.
TEST_F(MainMissionsTest, TheStatisticsReadTheCurrentTrackAndStepThroughTheSource) {
    Begin();
    Track(DifficultyMode::Hard).currentLevel = 9;
    Missions()->currentMode = DifficultyMode::Hard;
    // Starts from the base ArmySetupSource and finds the second interface of the same object at
    // run time; the cast gives null if the manager doesn't implement it.
    auto* progress = dynamic_cast<IMissionProgress*>(static_cast<ArmySetupSource*>(Missions()));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->CurrentMissionMode(), IMissionProgress::kHardMode);
    // -1 is no valid step, so a call that returns true without writing the step is caught by the
    // check for 9.
    int step = -1;
    ASSERT_TRUE(progress->TryGetCurrentMissionStep(step));
    EXPECT_EQ(step, 9);
}

TEST_F(MainMissionsTest, MidnightWithTheGameOpenResetsBothTracksRefreshesTheCardsAndSaves) {
    Begin();
    OpenMissionsPage();
    Track(DifficultyMode::Normal).currentLevel = 4;
    // The hard track gets a win and is then locked by hand, so the reset has both an index and a
    // lock to clear.
    Finish(DifficultyMode::Hard, true, 0);
    Track(DifficultyMode::Hard).isLock = true;
    // Assigning to a track doesn't redraw its card, so the view is updated by hand; index 4 then
    // reads 5/10.
    Card(DifficultyMode::Normal)->UpdateView();
    ASSERT_EQ(Look(DifficultyMode::Normal).round, "5/10");

    // One second past the stored reset time. A single frame must notice it and move the next reset
    // on by a day, to 3 March.
    TickCloudClock(kMidnight.AddSeconds(1));
    game.Step();
    EXPECT_EQ(Missions()->resetTime, DateTime(2026, 3, 3, 0, 0, 0, DateTimeKind::Utc));
    for (DifficultyMode mode : {DifficultyMode::Normal, DifficultyMode::Hard}) {
        EXPECT_EQ(Track(mode).currentLevel, 0);
        EXPECT_FALSE(Track(mode).isLock);
        // No UpdateView is called here: the reset has to redraw the open cards itself.
        EXPECT_EQ(Look(mode).round, "1/10");
        EXPECT_TRUE(Look(mode).attack);
    }
    EXPECT_NE(SavedText().find("2026-03-03T00:00:00"), std::string::npos) << SavedText();
}

TEST_F(MainMissionsTest, EveryMissionLevelOfTheGameLoadsAndAMissingOneKeepsTheField) {
    Begin();
    // Collects log messages from here on, for the error checks after the loop and at the end.
    engine::CapturingLogSink sink;
    MissionsManager* missions = Missions();
    ArmyFieldAbility* field = EnemyField();
    ASSERT_NE(field, nullptr);
    for (DifficultyMode mode : {DifficultyMode::Normal, DifficultyMode::Hard}) {
        missions->currentMode = mode;
        for (int fight = 0; fight < MissionsManager::LEVELS_IN_CYCLE; ++fight) {
            // With ten fights a track, this runs from 10 to 19 for normal and from 30 to 39 for
            // hard.
            const int index = static_cast<int>(mode) + fight;
            SCOPED_TRACE(index);
            Track(mode).currentLevel = fight;
            missions->SetupArmy(BattleManager::Instance()->enemy.get());
            const LevelsManager::Level* level = nullptr;
            ASSERT_TRUE(LevelsManager::Instance()->TryGetLevel(index, level));
            const std::vector<std::string> cells = Describe(*field);
            EXPECT_EQ(cells, Describe(*level));
            // 49 dashes is an empty field. Without this check a level with no squads would match
            // its empty field and pass.
            EXPECT_NE(cells, std::vector<std::string>(49, "-"));
        }
    }
    // front() is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(sink.Texts(engine::LogLevel::Error).empty()) << sink.Texts(engine::LogLevel::Error).front();

    // The field still holds the last hard level, so the later comparison is made against a real
    // army and not an empty field.
    const std::vector<std::string> before = Describe(*field);
    // Index 20 on the hard track asks for level 30 + 20 = 50, which the game doesn't have.
    Track(DifficultyMode::Hard).currentLevel = 20;
    missions->SetupArmy(BattleManager::Instance()->enemy.get());
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "Couldn't load level 50"));
    EXPECT_EQ(Describe(*field), before);
}

TEST_F(MainMissionsTest, ABentRecordIsMendedOnLoad) {
    // The reset time is still ahead of kNow, so the day isn't reset and the values must be mended
    // in place. In the normal track 12 becomes 9, the last index, and the cycle -3 becomes 0; in
    // the hard track -2 becomes 0. Both modes go back to their track's own.
    Begin(
        R"({"normal":{"mode":30,"currentLevel":12,"cycle":-3,"isLock":false},)"
        R"("hard":{"mode":7,"currentLevel":-2,"cycle":1,"isLock":true},"resetTime":"2026-03-02T00:00:00Z"})");
    EXPECT_EQ(Track(DifficultyMode::Normal).mode, DifficultyMode::Normal);
    EXPECT_EQ(Track(DifficultyMode::Normal).currentLevel, 9);
    EXPECT_EQ(Track(DifficultyMode::Normal).cycle, 0);
    EXPECT_EQ(Track(DifficultyMode::Hard).mode, DifficultyMode::Hard);
    EXPECT_EQ(Track(DifficultyMode::Hard).currentLevel, 0);
    // The lock is a valid value and stays, which shows that the record was mended and not replaced
    // by a new one.
    EXPECT_TRUE(Track(DifficultyMode::Hard).isLock);
    // A stored cycle counts in the reward: 25 x 0 + 100 x 1 + 2000.
    EXPECT_EQ(Missions()->GetRewards(DifficultyMode::Hard).front()->count, 2100);
}

TEST_F(MainMissionsTest, AStoredResetTimeMoreThanADayAheadResetsTheDay) {
    // Taken as it stands, this time would keep the index and the lock until 2031. The next
    // midnight is at most a day away, so a later time can't be right and a new day is started.
    Begin(
        R"({"normal":{"mode":10,"currentLevel":5,"cycle":0,"isLock":false},)"
        R"("hard":{"mode":30,"currentLevel":0,"cycle":0,"isLock":true},"resetTime":"2031-01-01T00:00:00Z"})");
    EXPECT_EQ(Missions()->resetTime, kMidnight);
    EXPECT_EQ(Track(DifficultyMode::Normal).currentLevel, 0);
    EXPECT_FALSE(Track(DifficultyMode::Hard).isLock);
}

}  // namespace
}  // namespace Tovarin::Scenes
