/*
 * Drives the arena's ladder service and enemy source inside a running game, with the clock held
 * and the random sources seeded so that places, dates and rewards can be checked as exact numbers
 * or narrow ranges. StartArena puts an optional saved record in the data folder, starts the game,
 * fixes clock, seed and drift, and then steps the frames in which the record is read. The tests
 * call the service directly and compare its live saveData with the file read back from disk. No
 * battle is fought: ChooseOpponent stands in for picking a rival, and the result is requested by
 * hand.
 */
#include "scenes/main_arena_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/heroes/auto_launch_hero_ability.h"
#include "battle/heroes/hero_ability.h"
#include "battle/team/flag_ability.h"
#include "engine/core/game_object.h"
#include "engine/json/json_record.h"
#include "engine/storage/persistent_files.h"
#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/arena/arena_manager.h"
#include "meta/arena/fake_arena_online_manager.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/heroes/hero_point.h"
#include "meta/heroes/hero_points_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/testing/main_game.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::Scenes {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using LifetimeManagement::Lifetime;

// Noon UTC puts the next midnight refill twelve hours ahead, and keeps the refill time of a
// Returning record, three hours later, on the same day.
const DateTime kNow(2027, 1, 5, 12, 0, 0, DateTimeKind::Utc);
constexpr std::uint64_t kSeed = 20270105;
// The start-up read waits half a second of real time.
constexpr int kStartUpFrames = 20;

// Looked up afresh on each call, so a test that starts several games in turn reaches the service
// of the game now running.
FakeArenaOnlineManager& Service() {
    auto* service = Lifetime::GetCached<FakeArenaOnlineManager>();
    EXPECT_NE(service, nullptr);
    return *service;
}

// Starts the game with the clock held at kNow and the service seeded; `record` is put in the data folder
// first when given.
void StartArena(MainGame& game, const std::optional<ArenaSave>& record, float dailyDrift) {
    // The record must be on disk before Start, because the service reads the file during start-up.
    if (record) game.folder.Write("arenaManager.json", engine::ToJson(*record));
    game.Start();
    // Clock, seed and drift are all set before the frames below, since the service works out the
    // time away and the new place when it reads the record in those frames.
    HoldCloudClock(game, kNow);
    CloudTimeManager::Shared()->currentState = CloudTimeManager::State::Initialized;
    Service().SeedRandomSources(kSeed);
    // Equal ends turn the random daily drift into a fixed number, so ten days away at 3 move a
    // player by exactly 30 places. A negative argument leaves the service's own range in force.
    if (dailyDrift >= 0) Service().ratingOffsetPerDayRandom = {dailyDrift, dailyDrift};
    game.Step(kStartUpFrames);
    ASSERT_TRUE(Service().HasRecord());
}

// Reads the file and not the service's memory, so a test can tell whether a change was really
// written. A missing file and text that does not parse both give nullopt.
std::optional<ArenaSave> StoredRecord(const MainGame& game) {
    std::optional<std::string> text = engine::File::ReadAllText(game.folder.string() + "/arenaManager.json");
    if (!text) return std::nullopt;
    ArenaSave record;
    if (!engine::FromJson(*text, record)) return std::nullopt;
    return record;
}

// A player who has already entered a name and was last placed daysAway days before kNow. Fractions
// of a day count: 0.1 becomes -2.4 hours, which is 09:36 on the same day. Two tries are left, and
// the rating keeps its default.
ArenaSave Returning(int position, double daysAway) {
    ArenaSave record;
    record.nickname = "Zed";
    record.ratingPosition = position;
    record.ratingSetTime = kNow.Add(engine::TimeSpan::FromHours(-24.0 * daysAway));
    record.enteredNickname = true;
    record.leftTries = 2;
    record.refreshTriesTime = kNow.AddHours(3);
    return record;
}

// The fixture's game is made but not started, so a test picks its record before calling Begin, or
// checks the state between Start and the first read, or leaves this game alone and starts others.
class MainArenaModelTest : public ::testing::Test {
  protected:
    MainArenaModelTest() : game(false) {}

    void Begin(const std::optional<ArenaSave>& record = std::nullopt, float dailyDrift = -1) {
        StartArena(game, record, dailyDrift);
    }

    static ArenaManager& Arena() {
        auto* arena = engine::FindObjectOfType<ArenaManager>();
        EXPECT_NE(arena, nullptr);
        return *arena;
    }
    // The member hides the free function of the same name, hence the qualified call. A test with
    // its own game calls the free one.
    std::optional<ArenaSave> StoredRecord() const { return Scenes::StoredRecord(game); }
    // Waits out the simulated load.
    void LoadLadder() {
        for (int frame = 0; frame < 90 && !Service().IsLoaded(); ++frame) game.Step();
        ASSERT_TRUE(Service().IsLoaded());
    }

    MainGame game;
};

// With no file to read, the service answers empty or refuses until the start-up frames have run.
// It then places the player and saves at once, without waiting for a name: PlayerInitialized stays
// false until SetNickname.
TEST_F(MainArenaModelTest, AFirstVisitPlacesThePlayerAndSavesAtOnce) {
    game.Start();
    // Before the record is read nothing answers for the player and no load starts.
    EXPECT_FALSE(Service().HasRecord());
    EXPECT_FALSE(Service().GetPlayerUser());
    EXPECT_FALSE(Service().IsLoaded());
    EXPECT_FALSE(Service().LoadPending());
    EXPECT_FALSE(Service().TryUseDailyTry());
    EXPECT_TRUE(Service().GetChallengeUsers().empty());

    // Held only now, so that the checks above see the service before its record exists.
    HoldCloudClock(game, kNow);
    CloudTimeManager::Shared()->currentState = CloudTimeManager::State::Initialized;
    game.Step(kStartUpFrames);
    std::optional<ArenaUser> self = Service().GetPlayerUser();
    ASSERT_TRUE(self);
    // The range is half open: a new player lands on 8153 at best and 9355 at worst.
    EXPECT_GE(self->ratingPosition, 8153);
    EXPECT_LT(self->ratingPosition, 9356);
    EXPECT_EQ(self->nickname, "Player" + std::to_string(self->ratingPosition));
    EXPECT_EQ(self->id, ArenaUser::kPlayerId);
    EXPECT_FALSE(Service().PlayerInitialized());
    int left = 0, total = 0;
    Service().GetDailyTries(left, total);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(total, 5);
    std::optional<ArenaSave> stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ratingPosition, self->ratingPosition);
    // The refill is due at the midnight after the visit, not 24 hours after it.
    EXPECT_EQ(stored->refreshTriesTime, DateTime(2027, 1, 6, 0, 0, 0, DateTimeKind::Utc));

    Service().SetNickname("Rook");
    EXPECT_TRUE(Service().PlayerInitialized());
    EXPECT_EQ(StoredRecord()->nickname, "Rook");
}

// The place moves by days away times the daily drift. At 3 a day, 0.1 days give 0.3 of a place,
// which is no whole step, so 5000 stays. Ten days give 30, so 5030. 4000 days would give 17000,
// which is held at 9356.
TEST_F(MainArenaModelTest, DaysAwayMoveThePositionOnlyByWholeSteps) {
    struct Case {
        double daysAway;
        float drift;
        int position;
        int expected;
        bool written;
    };
    for (const Case& c :
         {Case{0.1, 3, 5000, 5000, false}, Case{10, 3, 5000, 5030, true}, Case{4000, 3, 5000, 9356, true}}) {
        SCOPED_TRACE(c.daysAway);
        // Each case has its own game, so each start reads a fresh file and the cases cannot affect
        // one another.
        MainGame away(false);
        StartArena(away, Returning(c.position, c.daysAway), c.drift);
        EXPECT_EQ(Service().saveData->ratingPosition, c.expected);
        const std::optional<ArenaSave> stored = Scenes::StoredRecord(away);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->ratingPosition, c.written ? c.expected : c.position);
        // An unchanged position writes nothing: the stamp stays where it was.
        EXPECT_EQ(stored->ratingSetTime == Returning(c.position, c.daysAway).ratingSetTime, !c.written);
    }
}

// Seven points take the player from place 10 to place 1 and no further. Losing five moves them
// down again by 5 to 14 places, which is why the new place is checked as a range. The rating
// itself is a plain sum: 7 - 5 = 2.
TEST_F(MainArenaModelTest, RatingChangesMoveThePositionAndNeverPastTheTop) {
    Begin(Returning(10, 0));
    Service().AddPlayerRating(7);
    EXPECT_EQ(Service().saveData->ratingPosition, 1);
    EXPECT_EQ(Service().saveData->rating, 7);
    Service().AddPlayerRating(-5);
    EXPECT_GE(Service().saveData->ratingPosition, 6);
    EXPECT_LE(Service().saveData->ratingPosition, 15);
    EXPECT_EQ(StoredRecord()->rating, 2);
    // The exact place is not known in advance, so the file is compared with the live value instead
    // of a number.
    EXPECT_EQ(StoredRecord()->ratingPosition, Service().saveData->ratingPosition);
}

TEST_F(MainArenaModelTest, AHundredPollsStartOneLoadAndTheLadderHasAHundredRivals) {
    Begin(Returning(5000, 0));
    // IsLoaded does more than answer: the first poll starts the simulated load, and later polls
    // must find it pending and not start another.
    for (int poll = 0; poll < 100; ++poll) EXPECT_FALSE(Service().IsLoaded());
    EXPECT_TRUE(Service().LoadPending());
    EXPECT_TRUE(Service().GetArenaUsers().empty());
    game.Step(65);
    EXPECT_TRUE(Service().IsLoaded());
    EXPECT_FALSE(Service().LoadPending());

    const std::vector<ArenaUser> users = Service().GetArenaUsers();
    ASSERT_EQ(users.size(), 100u);
    std::set<int> ids;
    for (size_t i = 0; i < users.size(); ++i) {
        EXPECT_EQ(users[i].ratingPosition, static_cast<int>(i) + 1);
        if (i > 0) {
            // Equal ratings are allowed between neighbours; only a rise further down the ladder
            // fails.
            EXPECT_GE(users[i - 1].rating, users[i].rating);
        }
        EXPECT_FALSE(users[i].nickname.empty());
        ids.insert(users[i].id);
    }
    // A hundred distinct ids with 0 as the lowest and 99 as the highest leave no gap, so the
    // rivals carry exactly the ids 0 to 99.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 99);

    // A finished war drops the ladder; the next visit draws a new one.
    Service().SetIsLoaded(false);
    EXPECT_TRUE(Service().GetArenaUsers().empty());
}

// From place 5000 come the two places above and the three below, leaving out the player's own. The
// ladder load is not needed for this.
TEST_F(MainArenaModelTest, ChallengersStandAroundThePlayerBestRatingFirst) {
    Begin(Returning(5000, 0));
    const std::vector<ArenaUser> challengers = Service().GetChallengeUsers();
    ASSERT_EQ(challengers.size(), 5u);
    // Challengers are sorted by rating, not by place, so the places are compared without their
    // order. A multiset keeps duplicates, so a place offered twice would show as a mismatch.
    std::multiset<int> positions;
    for (size_t i = 0; i < challengers.size(); ++i) {
        positions.insert(challengers[i].ratingPosition);
        // Ids run one below the place, as on the ladder, so place 4998 has id 4997.
        EXPECT_EQ(challengers[i].id, challengers[i].ratingPosition - 1);
        if (i > 0) {
            EXPECT_GE(challengers[i - 1].rating, challengers[i].rating);
        }
    }
    EXPECT_EQ(positions, (std::multiset<int>{4998, 4999, 5001, 5002, 5003}));
}

// The army has one slot for each of 49 cells, and an empty slot is nullopt. A budget of zero or
// less buys nothing, and a huge one stops when all 49 cells are taken.
TEST_F(MainArenaModelTest, TheOpponentsArmyIsSpentFromItsArmyRating) {
    Begin(Returning(5000, 0));
    struct Case {
        int armyRating;
        int squads;
    };
    for (const Case& c : {Case{0, 0}, Case{-50, 0}, Case{100000000, 49}}) {
        SCOPED_TRACE(c.armyRating);
        ArenaUser opponent;
        opponent.armyRating = c.armyRating;
        Service().SetEnemy(opponent);
        const std::vector<std::optional<Squad>> army = Service().GetEnemySquadSetup();
        ASSERT_EQ(army.size(), 49u);
        EXPECT_EQ(
            std::count_if(army.begin(), army.end(), [](const auto& squad) { return squad.has_value(); }),
            c.squads);
        // The same army until the opponent changes.
        EXPECT_EQ(Service().GetEnemySquadSetup(), army);
    }

    // A middling budget: the weakest squads take the lowest-numbered cells, and a new opponent a new army.
    ArenaUser opponent;
    opponent.armyRating = 20000;
    Service().SetEnemy(opponent);
    const std::vector<std::optional<Squad>> army = Service().GetEnemySquadSetup();
    std::vector<long> ratings;
    for (const std::optional<Squad>& squad : army) {
        if (!squad) continue;
        // Works out a squad's rating from its data: the number of filled places in its building
        // times health, defense and damage added up. Four units with 10 + 5 + 5 rate 80.
        const SquadInfo::SquadBuild build = squad->squadInfo->GetLastPosibleSquadBuild(squad->level);
        const UnitStats stats = squad->squadInfo->GetStatsForLevel(squad->level);
        ratings.push_back(std::count(build.squadBuilding.begin(), build.squadBuilding.end(), true) *
                          static_cast<long>(stats.health + stats.defense + stats.damage));
    }
    ASSERT_FALSE(ratings.empty());
    // The ratings were gathered in cell order, so a sorted list means strength rises with the cell
    // number.
    EXPECT_TRUE(std::is_sorted(ratings.begin(), ratings.end()));
    // Spent until the budget is gone: without the last squad it would still be left over.
    long spent = 0;
    for (long rating : ratings) spent += rating;
    EXPECT_GE(spent, 20000);
    // The order of purchase is not known here, so the dearest squad is the one taken off: if the
    // total falls below the budget without the squad bought last, it also does without the
    // dearest. Squads of 9000, 9000 and 9500 pass, with 27500 spent and 18000 without the largest.
    EXPECT_LT(spent - *std::max_element(ratings.begin(), ratings.end()), 20000);
}

// The five free tries go first, then each further try costs one gem. With neither left,
// TryUseDailyTry returns false.
TEST_F(MainArenaModelTest, TheSixthTryOfADayCostsAGemAndNoneWithoutGems) {
    Begin();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Service().TryUseDailyTry());
    EXPECT_FALSE(Service().HasDailyTries());
    EXPECT_EQ(StoredRecord()->leftTries, 0);
    BagAbility* wallet = MainGame::Wallet();
    ASSERT_NE(wallet, nullptr);
    const int gems = wallet->HardCoin.Value();
    // This operator changes the wallet itself. Adding 1 - gems leaves exactly one gem whatever the
    // game started with: from 50, it adds -49.
    wallet->HardCoin + (1 - gems);
    EXPECT_TRUE(Service().HasHardcoinTries());
    EXPECT_TRUE(Service().TryUseDailyTry());
    EXPECT_EQ(wallet->HardCoin.Value(), 0);
    EXPECT_FALSE(Service().HasHardcoinTries());
    EXPECT_FALSE(Service().TryUseDailyTry());

    // Past midnight the countdown starts again at about a day and the tries are back.
    TickCloudClock(DateTime(2027, 1, 6, 0, 0, 1, DateTimeKind::Utc));
    const engine::TimeSpan left = Service().GetDailyTriesRefreshTime();
    // One second past midnight about 23:59:59 remain, or 23.9997 hours, so 23.9 proves that a new
    // day's countdown has begun.
    EXPECT_GT(left.TotalHours(), 23.9);
    EXPECT_TRUE(Service().HasDailyTries());
}

// The arena as the enemy source, with an opponent of a known rating.
void ChooseOpponent(int rating, int heroID) {
    ArenaUser opponent;
    opponent.rating = rating;
    opponent.armyRating = 2000;
    opponent.heroID = heroID;
    FakeArenaOnlineManager* service = Lifetime::GetCached<FakeArenaOnlineManager>();
    service->SetEnemy(opponent);
    BattleManager::Instance()->SetEnemySetupSource(engine::FindObjectOfType<ArenaManager>());
}

// A win adds a coin row and a rating row, and a loss adds the rating row alone. The rows, the
// stored rating and the wallet must all agree on the amounts.
TEST_F(MainArenaModelTest, TheResultRowsShowTheRatingChangeAndAWinPaysCoins) {
    Begin(Returning(5000, 0));
    // Brings the rating to exactly 1000, whatever the record started with.
    Service().AddPlayerRating(1000 - Service().saveData->rating);
    ResultPage* page = engine::FindObjectOfType<ResultPage>(true);
    ASSERT_NE(page, nullptr);
    struct Case {
        bool win;
        std::vector<std::string> rows;
        int ratingChange;
        int coins;
    };
    for (const Case& c : {Case{true, {"+300", "+20"}, 20, 300}, Case{false, {"-5"}, -5, 0}}) {
        SCOPED_TRACE(c.win);
        // The rival stays 200 points above the player in both cases: 1200 against 1000, then 1220
        // against 1020 after the win. A fixed rating would change the gap between the cases.
        ChooseOpponent(Service().saveData->rating + 200, -1);
        EXPECT_EQ(BattleManager::Instance()->EnemySetupSource()->Kind(), ArmySetupSourceKind::Arena);
        const int before = Service().saveData->rating;
        const int coins = MainGame::Wallet()->SoftCoin.Value();
        page->victory = c.win;
        // The call both fills the page's rows and pays out, so rating and coins are noted before
        // it.
        Arena().GetResult(page, c.win);
        std::vector<std::string> rows;
        for (const auto& view : page->rewardObjects) {
            engine::Text* text = view->GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(text, nullptr);
            rows.push_back(text->text());
        }
        EXPECT_EQ(rows, c.rows);
        // The rating row comes last, after the coins of a win, and is the only row of a loss.
        engine::Text* rating = page->rewardObjects.back()->GetComponentInChildren<engine::Text>(true);
        EXPECT_EQ(rating->color(), c.win ? engine::Color(0.5f, 0.5f, 1, 1) : engine::Color(1, 0.5f, 0.5f, 1));
        EXPECT_EQ(Service().saveData->rating - before, c.ratingChange);
        EXPECT_EQ(MainGame::Wallet()->SoftCoin.Value() - coins, c.coins);
        // The rows are read from the page's whole list, so those of the win must go before the
        // loss is checked.
        for (const auto& view : page->rewardObjects) engine::Destroy(view.get());
        page->rewardObjects.clear();
    }
    EXPECT_EQ(MainGame::ContinueButton()->arenaTrigger, kArenaScreenTrigger);
}

// The arena holds the flag back with a single deactivator, even when it is chosen twice in a row,
// and lets go when another source takes over. Counts are compared with the starting value because
// others may hold the flag too.
TEST_F(MainArenaModelTest, TheArenaKeepsTheRallyFlagOutUntilAnotherModeIsChosen) {
    Begin(Returning(5000, 0));
    FlagAbility* flag = Lifetime::GetCached<FlagAbility>();
    ASSERT_NE(flag, nullptr);
    const int free = flag->DeactivatorsCount();
    ChooseOpponent(0, -1);
    ChooseOpponent(0, -1);
    EXPECT_EQ(flag->DeactivatorsCount(), free + 1);
    BattleManager::Instance()->SetEnemySetupSource(LevelsManager::Instance());
    EXPECT_EQ(flag->DeactivatorsCount(), free);
}

// Inactive objects are counted as well, so a copy resting in the pool can still be checked.
int AutoCasters(engine::GameObject& object) {
    return static_cast<int>(object.GetComponentsInChildren<AutoLaunchHeroAbility>(true).size());
}

// Opponent and player draw hero copies from the same pool, so the auto-cast added for the opponent
// must come off before a copy goes back.
TEST_F(MainArenaModelTest, APooledHeroCopyGoesBackWithoutTheOpponentsAutoCast) {
    Begin(Returning(5000, 0));
    ASSERT_FALSE(ArmyManager::Instance()->heroInfos.empty());
    const SquadInfoPtr heroType = ArmyManager::Instance()->heroInfos[0];
    ChooseOpponent(0, 0);
    // As the fight routine does once the opponent is chosen: the reset took the first placement back.
    BattleManager::Instance()->UpdateStages();
    game.Step();
    HeroAbility* first = Arena().heroInstance.get();
    ASSERT_NE(first, nullptr);
    engine::GameObject& firstCopy = first->Unit()->gameObject();
    EXPECT_EQ(AutoCasters(firstCopy), 1);
    // Mirrored onto the enemy's half from one of the hero points.
    const engine::Vector3 at = firstCopy.transform().position();
    // Which hero point was used is not fixed, so a match with any of them will do. A point at (3,
    // 0, -8) is mirrored to (-3, 0, 8).
    bool mirrored = false;
    for (const engine::Ref<HeroPoint>& point : HeroPointsManager::Instance()->heroPoints) {
        const engine::Vector3 p = point->transform().position();
        mirrored = mirrored || (engine::Vector3(-p.x, p.y, -p.z) - at).magnitude() < 1e-3f;
    }
    EXPECT_TRUE(mirrored);
    EXPECT_GE(first->Unit()->Level(), 1);
    EXPECT_LE(first->Unit()->Level(), 2);

    // Every setup places the hero again; the last copy goes back first, bare.
    Arena().SetupHero();
    game.Step();
    engine::GameObject& secondCopy = Arena().heroInstance->Unit()->gameObject();
    EXPECT_EQ(AutoCasters(secondCopy), 1);
    // The pool may hand out the same copy again, and then there is no resting copy to check. The
    // count of 1 above already shows that the auto-cast was not added twice.
    if (&secondCopy != &firstCopy) {
        EXPECT_EQ(AutoCasters(firstCopy), 0);
    }

    // Back to the campaign: the battlefield reset returns the hero, and the next copy from the pool, which
    // the player's own hero may be, does not cast by itself.
    BattleManager::Instance()->SetEnemySetupSource(LevelsManager::Instance());
    BattleManager::Instance()->OnWinButtonClick();
    game.Step();
    // Takes a copy straight from the pool, as any other user of this hero type would get it.
    engine::GameObject* copy = LifetimeManagement::LifetimePool::GetInstance(heroType->template_, nullptr);
    ASSERT_NE(copy, nullptr);
    game.Step();
    EXPECT_EQ(AutoCasters(*copy), 0);
    LifetimeManagement::LifetimePool::RestoreInstance(copy);
}

}  // namespace
}  // namespace Tovarin::Scenes
