/*
 * Plays the daily quests inside the whole game rather than against a lone manager. The fixture
 * brings the game to its home page, holds the clock at a fixed noon and starts a new quest day.
 * The tests then drive quests, windows, toasts and wars through the live objects and step frames
 * so that the UI can follow. Opening the quest window and loading the save both replace the quest
 * objects, so a test that crosses such a point finds its quest again by template index or compares
 * lifetime serials.
 */
#include "scenes/main_quests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/persistent_files.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/campaign/levels_manager.h"
#include "meta/quests/daily_quest_conditions.h"
#include "meta/quests/daily_quests_manager.h"
#include "meta/quests/daily_quests_notifications.h"
#include "meta/quests/daily_quests_window.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Noon UTC leaves twelve hours to the next reset, 2 March at 00:00, so stepping frames in a test
// cannot reach midnight by accident.
const DateTime kNow(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Shared start for the quest tests, with helpers that read the active quests and swap the template
// pool. The game is created without being started, which leaves a derived fixture time to put a
// save file in place first.
class MainQuestsTest : public ::testing::Test {
  protected:
    explicit MainQuestsTest(bool start = true) : game(false) {
        if (start) Begin();
    }

    // `freshDay`: whatever day the clock's first time gave, the quests start over at kNow.
    void Begin(bool freshDay = true) {
        // The order matters: the home page has to stand before the clock is held, and the
        // regeneration comes last so that the new day is computed from the held time.
        game.Start();
        WaitFor(game, "HomePage");
        HoldCloudClock(game, kNow);
        CloudTimeManager::Shared()->currentState = CloudTimeManager::State::Initialized;
        game.Step(2);
        // Passing false keeps whatever was loaded from disk, which a test of the saved data needs.
        if (freshDay) Manager().RegenerateQuests();
    }

    // EXPECT is used because the ASSERT macros return from a void function, and this one returns a
    // reference.
    static DailyQuestsManager& Manager() {
        auto* manager = LifetimeManagement::Lifetime::GetCached<DailyQuestsManager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // Being a set, the result folds duplicates together, so a size of six also proves that six
    // different templates were drawn.
    static std::set<int> Offered() {
        std::set<int> indices;
        for (DailyQuest* quest : Manager().ActiveQuests()) indices.insert(quest->templateIndex);
        return indices;
    }

    // A plain template of a level-win quest.
    static engine::Template Plain(const std::string& name, int needed = 1, int locker = -1) {
        // The default locker is -1 because 0 is a valid template index; Plain("Locked", 1, 0) is
        // locked behind the first template.
        return engine::Template(name, [needed, locker](engine::GameObject& object) {
            auto* quest = object.AddComponent<DailyQuest>();
            quest->neededProgress = needed;
            quest->moneyReward = 100;
            engine::GameObject::Create("Condition", &object)->AddComponent<CompleteLevelQuest>();
            if (locker >= 0)
                engine::GameObject::Create("Locker", &object)
                    ->AddComponent<PreviousDailyQuestLocker>()
                    ->locker = locker;
        });
    }

    // Replaces the pool and the completion history but leaves the active quests alone, so the
    // caller has to regenerate afterwards. Completion times run one day apart from ten days back:
    // five completed quests get 19 to 23 February.
    static void UseTemplates(int count, std::vector<int> completed = {}) {
        DailyQuestsManager& manager = Manager();
        manager.questsTemplates.clear();
        for (int i = 0; i < count; ++i) manager.questsTemplates.push_back(Plain("Quest" + std::to_string(i)));
        manager.saveData.completeQuests.clear();
        for (size_t i = 0; i < completed.size(); ++i)
            manager.saveData.completeQuests.push_back(
                {completed[i], kNow.AddDays(-10 + static_cast<int>(i))});
    }

    MainGame game;
};

TEST_F(MainQuestsTest, ADayOffersSixOfTheAuthoredQuestsAndKeepsTheLockedOneBack) {
    // Eight templates, the second locked behind the first: seven candidates, six drawn.
    const std::set<int> offered = Offered();
    EXPECT_EQ(offered.size(), 6u);
    EXPECT_EQ(offered.count(1), 0u);
    // The reset is the first midnight after the held clock, not 24 hours after the quests were
    // drawn.
    EXPECT_EQ(Manager().resetTime, DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc));
    const std::string saved =
        engine::File::ReadAllText(SaveManager::DataFilePath("/dailyQuests.json")).value_or("");
    // Nothing here asks for a save, so finding the key shows that the manager had already written
    // the day by itself.
    EXPECT_NE(saved.find("\"questIndex\""), std::string::npos);
}

// One pool to draw from: its size, the indices in it that count as completed, and how many quests
// the day should offer.
struct DrawCase {
    const char* name;
    int templates;
    std::vector<int> completed;
    size_t expected;
};

TEST_F(MainQuestsTest, TheDrawTakesNewQuestsFirstAndFillsTheDayFromCompletedOnes) {
    const DrawCase cases[] = {
        {"six new", 6, {}, 6},
        {"three new and five completed", 8, {3, 4, 5, 6, 7}, 6},
        {"a pool of four", 4, {}, 4},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        // With eight templates and six places, a single round leaves two out. Forty rounds make it
        // practically certain that each template turns up at least once.
        for (int round = 0; round < 40; ++round) {
            // Rebuilding the pool and the history in each round keeps one draw from influencing
            // the next.
            UseTemplates(c.templates, c.completed);
            Manager().RegenerateQuests();
            const std::set<int> offered = Offered();
            EXPECT_EQ(offered.size(), c.expected);
            seen.insert(offered.begin(), offered.end());
        }
        // The uniform draw over the merged pool reaches every template, the completed ones included.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.templates));
    }
}

TEST_F(MainQuestsTest, ALockedQuestIsOfferedOnlyOnceItsLockerWasCompleted) {
    DailyQuestsManager& manager = Manager();
    manager.questsTemplates = {Plain("First"), Plain("Locked", 1, 0)};
    manager.saveData.completeQuests.clear();
    manager.RegenerateQuests();
    EXPECT_EQ(Offered(), (std::set<int>{0}));
    // Only the first template is on offer and it needs a progress of 1, so this single step
    // completes it. No claim follows: completion alone is what opens the lock.
    manager.ActiveQuests().front()->AddProgress(1);
    ASSERT_TRUE(manager.IsComplete(0));
    manager.RegenerateQuests();
    // Index 0 comes back although it is completed, because two templates cannot fill six places.
    EXPECT_EQ(Offered(), (std::set<int>{0, 1}));
}

TEST_F(MainQuestsTest, ProgressIsClampedSavedAndAClaimFromTheWindowPaysOnce) {
    DailyQuestsManager& manager = Manager();
    DailyQuest* quest = manager.ActiveQuests().front();
    int changes = 0;
    engine::Connection watch = quest->Changed.Add([&](DailyQuest*) { ++changes; });
    // Overshoots by 50 to reach the clamp. The second add finds the quest already full, yet
    // Changed is raised for it too, hence two changes.
    quest->AddProgress(quest->neededProgress + 50);
    quest->AddProgress(1);
    watch.Disconnect();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(quest->progress, quest->neededProgress);
    // Index and reward are copied now because opening the window replaces the quest objects, after
    // which `quest` must not be used.
    const int index = quest->templateIndex;
    const int reward = quest->moneyReward;
    game.Step(2);
    engine::Button* questsButton = PageButton("HomePage", kQuestsButton);
    ASSERT_NE(questsButton, nullptr);
    auto* badge = questsButton->gameObject().GetComponent<DailyQuestButton>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->claimBadge->activeSelf());

    questsButton->Click();
    WaitFor(game, kQuestsWindow);
    // Opening reloads the day from the file: the saved progress is what comes back.
    DailyQuest* reloaded = nullptr;
    // The template index survives the reload, while the pointer taken before it does not.
    for (DailyQuest* live : manager.ActiveQuests())
        if (live->templateIndex == index) reloaded = live;
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->progress, reloaded->neededProgress);
    EXPECT_EQ(manager.ActiveQuests().size(), 6u);

    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    const int before = wallet->SoftCoin.Value();
    engine::Button* claim = nullptr;
    // Rows are matched by the quest they show, as their order in the window is not guaranteed.
    for (DailyQuestView* row : engine::FindObjectsOfType<DailyQuestView>())
        if (row->dailyQuest.get() == reloaded) claim = row->claimButton.get();
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->gameObject().activeInHierarchy());
    claim->Click();
    EXPECT_EQ(wallet->SoftCoin.Value() - before, reward);
    // Claims a second time past the button, which is hidden by now, so it is the quest itself that
    // has to refuse to pay twice.
    reloaded->Claim();
    EXPECT_EQ(wallet->SoftCoin.Value() - before, reward);
    auto* window = engine::FindObjectOfType<DailyQuestsWindow>(true);
    ASSERT_NE(window, nullptr);
    // The claimed quest now has its one entry in the completed list, and its row no longer offers
    // the claim.
    EXPECT_EQ(window->compliteQuests->childCount(), 1u);
    EXPECT_FALSE(claim->gameObject().activeSelf());
    engine::Button* back = PageButton(kQuestsWindow, MainScreens::kBackButton);
    ASSERT_NE(back, nullptr);
    back->Click();
    WaitFor(game, "HomePage");
    game.Step(2);
    // That was the only finished quest, so nothing is left to claim and the badge goes out.
    EXPECT_FALSE(badge->claimBadge->activeSelf());
}

TEST_F(MainQuestsTest, TheDayTurnsOnlyAfterTheResetTimeHasPassed) {
    DailyQuestsManager& manager = Manager();
    const DateTime reset = manager.resetTime;
    DailyQuest* first = manager.ActiveQuests().front();
    // Leaves a trace of the old day, so that the zeros checked at the end mean something.
    first->AddProgress(1);
    // The boundary belongs to the old day: loading at exactly 00:00:00.000 keeps it, one
    // millisecond more starts the next.
    CloudTimeManager::Shared()->now = reset;
    SaveManager::Load(manager);
    EXPECT_EQ(manager.resetTime, reset) << "a new day at exactly the reset time";
    CloudTimeManager::Shared()->now = reset + engine::TimeSpan::FromMilliseconds(1);
    SaveManager::Load(manager);
    // The new reset is counted from the current time, 2 March just after midnight, which gives 3
    // March. `first` belongs to the old day and is not touched after the load.
    EXPECT_EQ(manager.resetTime, DateTime(2026, 3, 3, 0, 0, 0, DateTimeKind::Utc));
    for (DailyQuest* quest : manager.ActiveQuests()) EXPECT_EQ(quest->progress, 0);
}

TEST_F(MainQuestsTest, AProgressToastWaitsForTheWarAndTwoToastsComeOneSevenSecondsApart) {
    auto* queue = engine::FindObjectOfType<DailyQuestsNotificationsManager>(true);
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(StartCampaignWar(game));
    std::vector<DailyQuest*> quests = Manager().ActiveQuests();
    quests[0]->AddProgress(1);
    quests[1]->AddProgress(1);
    quests[0]->AddProgress(1);
    // Three progress steps on two quests give two entries: a quest that is already waiting is not
    // queued again.
    EXPECT_EQ(queue->questsToShow.size(), 2u);
    game.Step(30);
    EXPECT_EQ(queue->Current(), nullptr) << "a toast during the war";
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    int frame = 0;
    // The frame limit ends the loop even if the war never does; the assertion after it then
    // reports that.
    while (war->IsWarRunning() && frame < 30 * 900) {
        game.Step();
        ++frame;
    }
    ASSERT_FALSE(war->IsWarRunning());
    int firstAt = -1;
    int secondAt = -1;
    DailyQuestNotificationView* first = nullptr;
    for (int f = 0; f < 200 && secondAt < 0; ++f) {
        game.Step();
        DailyQuestNotificationView* current = queue->Current();
        if (current && !first) {
            first = current;
            firstAt = f;
            // This extra frame is matched by the ++f below, so f keeps counting real frames and
            // the distance between the toasts stays exact.
            game.Step();
            // The first quest's toast starts from the progress last shown, 0.
            ASSERT_EQ(first->dailyQuest.get(), quests[0]);
            EXPECT_EQ(first->progressText->text(), "0/" + std::to_string(quests[0]->neededProgress));
            EXPECT_LT(first->progressBar->fillAmount(), 1.0f);
            ++f;
        } else if (current && current != first) {
            secondAt = f;
        }
    }
    ASSERT_GE(firstAt, 0);
    ASSERT_GE(secondAt, 0);
    // Toasts are only seen at whole frames, so each end of the interval can be off by one.
    EXPECT_NEAR((secondAt - firstAt) * MainGame::kFrame, 1.7f, 2 * MainGame::kFrame);
    // By then the bar has run to the new progress and the text followed it.
    ASSERT_NE(first, nullptr);
    // Built from the live progress instead of a fixed 2: a quest that needs 1 is clamped to "1/1",
    // and the war may have added progress of its own.
    const std::string arrived =
        std::to_string(quests[0]->progress) + "/" + std::to_string(quests[0]->neededProgress);
    EXPECT_EQ(first->progressText->text(), arrived);
}

TEST_F(MainQuestsTest, TheArenaToastComesWithTheWinThatReachesLevelIndexThirty) {
    auto* queue = engine::FindObjectOfType<DailyQuestsNotificationsManager>(true);
    LevelsManager* levels = LevelsManager::Instance();
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(levels, nullptr);
    for (int level : {29, 30, 31}) {
        SCOPED_TRACE(level);
        // Cleared for each level so that the count belongs to this win alone: 29 gives none, 30
        // gives one, 31 gives none again.
        queue->notificationsToShow.clear();
        levels->SetCurrentLevel(level);
        levels->LevelWin.Invoke(levels);
        EXPECT_EQ(queue->notificationsToShow.size(), level == 30 ? 1u : 0u);
    }
    EXPECT_TRUE(queue->arenaNotification->activeSelf());
}

// Kill quests count the deaths of their side and troop type during the war and add them when it ends.
TEST_F(MainQuestsTest, OnlyKillsOfTheWatchedSideAndTroopTypeCountAtTheWarsEnd) {
    // The war has to run first, because the side and troop type to watch are taken from a living
    // enemy.
    ASSERT_TRUE(StartCampaignWar(game));
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    ASSERT_GT(war->botCharacters.Count(), 0);
    Character* enemy = war->botCharacters[0];
    ASSERT_NE(enemy, nullptr);
    const CharactersGroupPtr enemySide = enemy->group;
    const std::shared_ptr<const SquadInfo> type = enemy->squadInfo;
    ASSERT_TRUE(enemySide && type);
    // Stays null when the player has no characters on the field; the second quest is then expected
    // to count nothing.
    CharactersGroupPtr playerSide;
    if (war->playerCharacters.Count() > 0) playerSide = war->playerCharacters[0]->group;

    auto slay = [](const std::string& name, CharactersGroupPtr side, std::shared_ptr<const SquadInfo> squad) {
        return engine::Template(name, [side, squad](engine::GameObject& object) {
            auto* quest = object.AddComponent<DailyQuest>();
            // Far above any number of deaths here, so the clamp cannot hide a wrong count.
            quest->neededProgress = 100000;
            auto* kills = engine::GameObject::Create("Kills", &object)->AddComponent<SlayArmyDailyQuest>();
            kills->enemyCharacters = side;
            kills->squad = squad;
        });
    };
    DailyQuestsManager& manager = Manager();
    // Both quests watch the same troop type and differ only in the side, so a quest that ignored
    // the side would show the sum of both.
    manager.questsTemplates = {slay("Watched", enemySide, type), slay("OtherSide", playerSide, type)};
    manager.saveData.completeQuests.clear();
    manager.RegenerateQuests();
    ASSERT_EQ(manager.ActiveQuests().size(), 2u);

    // The deaths as the battlefield reports them, by side.
    int enemyDeaths = 0;
    int playerDeaths = 0;
    std::map<std::uint64_t, engine::Connection> watches;
    // Counts independently of the quests: it hooks the death event of each unit of the watched
    // type and fixes the unit's side at that moment. The serial is the key because an address can
    // be used again by a later object.
    auto hear = [&](HealthAbility* health) {
        Character* character = health->Unit();
        if (!character || character->squadInfo != type) return;
        const bool isEnemy = character->group == enemySide;
        watches[health->LifetimeSerial()] = health->Killed.Add(
            [&, isEnemy](HealthAbility*, Damage) { ++(isEnemy ? enemyDeaths : playerDeaths); });
    };
    auto forget = [&](HealthAbility* health) {
        auto found = watches.find(health->LifetimeSerial());
        // Units of other troop types were never entered, so a missing entry is normal here.
        if (found == watches.end()) return;
        found->second.Disconnect();
        watches.erase(found);
    };
    LifetimeManagement::LifetimeCallback<HealthAbility> heard(hear);
    LifetimeManagement::LifetimeCallback<HealthAbility> forgotten(forget);
    LifetimeManagement::Lifetime::AddCallbacks<HealthAbility>(heard, forgotten, true);
    bool ended = false;
    engine::Connection end = war->Ended.Add([&](WarManager*) { ended = true; });
    for (int frame = 0; !ended && frame < 30 * 900; ++frame) {
        game.Step();
        // The kills are added in the frame that ends the war, so that frame must skip the check
        // for zero.
        if (ended) break;
        for (DailyQuest* quest : manager.ActiveQuests())
            ASSERT_EQ(quest->progress, 0) << "counted before the end";
    }
    // The callbacks and connections refer to local variables by reference, so they have to be
    // detached before the test returns.
    LifetimeManagement::Lifetime::RemoveCallbacks<HealthAbility>(heard, forgotten, false);
    for (auto& [serial, watch] : watches) watch.Disconnect();
    end.Disconnect();
    ASSERT_TRUE(ended);
    std::map<int, int> progress;
    for (DailyQuest* quest : manager.ActiveQuests()) progress[quest->templateIndex] = quest->progress;
    // Without a single death the comparisons below would pass as 0 == 0 and prove nothing.
    EXPECT_GT(enemyDeaths + playerDeaths, 0);
    EXPECT_EQ(progress[0], enemyDeaths);
    EXPECT_EQ(progress[1], playerSide ? playerDeaths : 0);
}

// The countdown runs to the next UTC midnight, and an open window starts the new day once it has passed.
TEST_F(MainQuestsTest, AnOpenWindowCountsDownAndTurnsTheDayAtMidnight) {
    engine::Button* questsButton = PageButton("HomePage", kQuestsButton);
    ASSERT_NE(questsButton, nullptr);
    questsButton->Click();
    WaitFor(game, kQuestsWindow);
    auto* window = engine::FindObjectOfType<DailyQuestsWindow>();
    ASSERT_NE(window, nullptr);
    CloudTimeManager::Shared()->now = DateTime(2026, 3, 1, 21, 58, 7, DateTimeKind::Utc);
    game.Step();
    // From 21:58:07 to midnight there are 2 hours, 1 minute and 53 seconds.
    EXPECT_EQ(window->resetText->text(), "New offers in: 02:01:53");
    std::vector<DailyQuest*> before = Manager().ActiveQuests();
    ASSERT_FALSE(before.empty());
    // The serial is kept instead of the pointer, since the old quest is replaced when the day
    // turns.
    const std::uint64_t oldSerial = before.front()->LifetimeSerial();
    // One second past midnight, with the window still open: a single frame has to notice it, with
    // no reopening or loading by the test.
    CloudTimeManager::Shared()->now = DateTime(2026, 3, 2, 0, 0, 1, DateTimeKind::Utc);
    game.Step();
    EXPECT_EQ(Manager().resetTime, DateTime(2026, 3, 3, 0, 0, 0, DateTimeKind::Utc));
    game.Step(2);
    int rows = 0;
    for (DailyQuestView* row : engine::FindObjectsOfType<DailyQuestView>()) {
        ASSERT_NE(row->dailyQuest.get(), nullptr) << "a row of the old day is left";
        EXPECT_NE(row->dailyQuest->LifetimeSerial(), oldSerial);
        ++rows;
    }
    // The loop above would also pass without any rows, so the full day of six is checked
    // separately.
    EXPECT_EQ(rows, 6);
}

// Holds the game back, so that a test can write a save file before the quests are loaded for the
// first time.
class MainQuestsSavedTest : public MainQuestsTest {
  protected:
    MainQuestsSavedTest() : MainQuestsTest(false) {}
};

TEST_F(MainQuestsSavedTest, ASavedIndexOutsideTheTemplatesIsSkippedWithALogLine) {
    // The path has to be set before the file is written, or the save would not land in this game's
    // folder.
    engine::PersistentData::SetDataPath(game.folder.string());
    // The reset in 2099 keeps the saved day valid, so loading does not draw a new one. Index 99
    // lies above the templates and -4 below them; only index 0 can be restored.
    ASSERT_TRUE(engine::File::WriteAllText(
        SaveManager::DataFilePath("/dailyQuests.json"),
        R"({"resetTime":"2099-01-01T00:00:00.0000000Z","quests":[{"questIndex":99,"progress":1,"claimed":false},)"
        R"({"questIndex":0,"progress":1,"claimed":false}],"completeQuests":[{"questIndex":-4,)"
        R"("completeTime":"2026-02-01T00:00:00.0000000Z"}]})"));
    // The sink has to exist before the game starts, because the lines are logged during the load.
    engine::CapturingLogSink sink;
    Begin(false);
    const std::set<int> offered = Offered();
    // The dropped quest is not replaced: the day stays at one quest instead of being filled up to
    // six.
    EXPECT_EQ(offered, (std::set<int>{0}));
    EXPECT_TRUE(Manager().saveData.completeQuests.empty());
    int skipped = 0;
    for (const auto& entry : sink.entries())
        if (entry.text.find("names no quest template") != std::string::npos) ++skipped;
    // One line for 99 among the active quests and one for -4 among the completed ones.
    EXPECT_EQ(skipped, 2);
}

}  // namespace
}  // namespace Tovarin::Scenes
