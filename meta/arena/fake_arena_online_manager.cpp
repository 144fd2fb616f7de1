/*
 * Plays the arena service locally, from one saved record, tuning curves and seeded random draws.
 * StartUpLoad waits for the clock and then has the record read into saveData; the first IsLoaded
 * poll after that starts a timed load, which ends in SetIsLoaded(true) and a freshly drawn ladder.
 * SetEnemy picks the opponent whose army GetEnemySquadSetup then builds and keeps. SetNickname,
 * AddPlayerRating and a spent free try change saveData and then save it.
 */
#include "meta/arena/fake_arena_online_manager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "battle/army/army_manager.h"
#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/quests/daily_quests_manager.h"
#include "meta/wallet/bag_ability.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

constexpr float kStartUpDelay = 0.5f;
constexpr int kRows = 7;
constexpr int kColumns = 7;
// While more squads than this still wait for a cell, GetEnemySquadSetup fills a whole row. At 9 or
// fewer, the row's minimum, half rounded up, is at most 5, which leaves room below the seven
// columns.
constexpr int kDenseRemainder = 9;
// A step k stands for position p - k: around a player at 100 the five stand at 98, 99, 101, 102
// and 103. Zero is left out because it would share the player's position.
constexpr std::array<int, 5> kChallengerSteps = {2, 1, -1, -2, -3};

engine::DateTime NowUtc() {
    return CloudTimeManager::now().ToUniversalTime();
}

// NaN gives 0; other values are cut toward zero and stop at the int limits, so 2.9 gives 2.
// Clamping comes before the cast because converting an out-of-range double to int is undefined.
int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(std::trunc(value), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

int SaturatedAdd(int a, std::int64_t b) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

BagAbility* Wallet() {
    return LifetimeManagement::Lifetime::GetCached<BagAbility>();
}

bool ByRatingDescending(const ArenaUser& a, const ArenaUser& b) {
    return a.rating > b.rating;
}

}  // namespace

void FakeArenaOnlineManager::Initialize() {
    ArenaOnlineManager::Initialize();
    // Load draws from ladderRandom, but only after the routine's start-up wait, so the sources
    // made on the next line are there in time.
    startUpRoutine = StartRoutine(StartUpLoad());
    CreateRandomSources();
}

void FakeArenaOnlineManager::Dispose() {
    // Both coroutines use members of this object, so they are stopped before the base class is
    // disposed.
    if (startUpRoutine) StopRoutine(startUpRoutine);
    if (loadRoutine) StopRoutine(loadRoutine);
    startUpRoutine = {};
    loadRoutine = {};
    ArenaOnlineManager::Dispose();
}

void FakeArenaOnlineManager::CreateRandomSources() {
    // The clock is read once; the salts keep the three streams apart.
    const std::uint64_t seed =
        randomSeed ? *randomSeed
                   : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    ladderRandom = std::make_unique<engine::Random>(seed ^ kLadderSalt);
    nameRandom = std::make_unique<engine::Random>(seed ^ kNameSalt);
    nickGenerator = std::make_unique<NickGenerator>(seed ^ kNickSalt);
    RandomName::NameList list;
    if (names) {
        list = *names;
    } else {
        try {
            list = RandomName::NameList::LoadResource();
        } catch (const engine::ContentError& error) {
            // Rivals then get made-up nicknames instead of people's names.
            engine::Log::Error(std::string("Arena: ") + error.what());
        }
    }
    // This generator is built on *nameRandom, so it has to be replaced whenever nameRandom is.
    nameGenerator = std::make_unique<RandomName>(*nameRandom, std::move(list));
}

void FakeArenaOnlineManager::SeedRandomSources(std::uint64_t seed) {
    randomSeed = seed;
    CreateRandomSources();
}

engine::Routine FakeArenaOnlineManager::StartUpLoad() {
    co_await engine::WaitForSecondsRealtime{kStartUpDelay};
    // Load compares saved times with the present one, so the record is not read until the clock
    // has initialized.
    while (CloudTimeManager::currentState() != CloudTimeManager::State::Initialized)
        co_await engine::NextFrame{};
    startUpRoutine = {};
    SaveManager::Load(*this);
}

engine::Routine FakeArenaOnlineManager::SimulatedLoad(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    // Cleared first, so LoadPending is false and a later IsLoaded can start another load.
    loadRoutine = {};
    SetIsLoaded(true);
}

void FakeArenaOnlineManager::Load(ArenaSave data) {
    const engine::DateTime now = NowUtc();
    if (data.refreshTriesTime < now) {
        data.refreshTriesTime = DailyQuestsManager::GetNextResetTime(now);
        data.leftTries = maxDailyTries;
    }
    if (data.leftTries > maxDailyTries) data.leftTries = maxDailyTries;
    saveData = std::move(data);
    ArenaSave& save = *saveData;

    // First placement. The provisional name carries the drawn position, and enteredNickname is
    // left alone, so a new record still counts as not initialized.
    if (save.ratingPosition == 0) {
        save.ratingPosition = ladderRandom->Range(initialRatingRandom.x, initialRatingRandom.y);
        save.nickname = "Player" + std::to_string(save.ratingPosition);
        save.ratingSetTime = now;
    } else {
        // A clock behind the stamp (a record from a later time) is no absence.
        const double days = std::max(0.0, (now - save.ratingSetTime).TotalHours() / 24.0);
        const float drift = ladderRandom->Range(ratingOffsetPerDayRandom.x, ratingOffsetPerDayRandom.y);
        // Time away pushes the player down: two days at a drift of 5 turn 8200 into 8210. The
        // result is kept between 1 and initialRatingRandom.y.
        const double moved = std::trunc(days * drift);
        const double worst = initialRatingRandom.y;
        const int position =
            static_cast<int>(std::clamp(static_cast<double>(save.ratingPosition) + moved, 1.0, worst));
        // A move of less than one place leaves the old stamp, so short absences add up: 0.1 day at
        // 5 is 0.5 and truncates to 0, but the time keeps counting. Restamping here would lose it.
        if (position == save.ratingPosition) {
            save.armyRating = CalculatePlayerRating();
            return;
        }
        save.ratingPosition = position;
        // The new stamp keeps the next Load from counting the same days twice.
        save.ratingSetTime = now;
    }
    save.armyRating = CalculatePlayerRating();
    SaveManager::Save(*this);
}

ArenaSave FakeArenaOnlineManager::Save() {
    GetPlayerUser();
    return saveData.value_or(ArenaSave{});
}

bool FakeArenaOnlineManager::IsLoaded() {
    if (_isLoaded) return true;
    // Before the record is read there is nothing to load the ladder against.
    if (!saveData) return false;
    // Callers can poll: the handle keeps repeated calls from starting more than one load. The wait
    // is between one and two seconds.
    if (!loadRoutine) loadRoutine = StartRoutine(SimulatedLoad(1.0f + ladderRandom->Range(0.0f, 1.0f)));
    return false;
}

void FakeArenaOnlineManager::SetIsLoaded(bool value) {
    if (value == _isLoaded) return;
    _isLoaded = value;
    if (value) {
        // The record is read again first, because GenerateUsers copies the player from it.
        SaveManager::Load(*this);
        GenerateUsers();
    } else {
        arenaUsers.reset();
    }
}

int FakeArenaOnlineManager::HeroTypeCount() const {
    const ArmyManager* army = ArmyManager::Instance();
    return army ? static_cast<int>(army->heroInfos.size()) : 0;
}

int FakeArenaOnlineManager::ActiveHeroId() const {
    const ArmyManager* army = ArmyManager::Instance();
    const HeroesManager* heroes = HeroesManager::Instance();
    if (!army || !heroes) return ArenaUser::kNoHero;
    const SquadInfoPtr active = heroes->ActiveHeroTemplate();
    if (!active) return ArenaUser::kNoHero;
    for (size_t i = 0; i < army->heroInfos.size(); ++i)
        if (army->heroInfos[i] == active) return static_cast<int>(i);
    return ArenaUser::kNoHero;
}

std::optional<ArenaUser> FakeArenaOnlineManager::PlayerFromRecord() const {
    if (!saveData) return std::nullopt;
    ArenaUser user;
    user.id = ArenaUser::kPlayerId;
    user.armyRating = saveData->armyRating;
    user.nickname = saveData->nickname;
    user.rating = saveData->rating;
    user.ratingPosition = saveData->ratingPosition;
    user.heroID = ActiveHeroId();
    return user;
}

void FakeArenaOnlineManager::GenerateUsers() {
    player = PlayerFromRecord();
    std::vector<ArenaUser> users;
    users.reserve(kLadderSize);
    const int heroes = HeroTypeCount();
    for (int p = 1; p <= kLadderSize; ++p) {
        const float position = static_cast<float>(p);
        ArenaUser user;
        user.armyRating = ClampToInt(
            expectedArmyRatingPerRatingPosition.Evaluate(position) +
            ladderRandom->Range(armyRatingPerRatingPositionOffset.x, armyRatingPerRatingPositionOffset.y));
        user.rating =
            ClampToInt(expectedRatingPerRatingPosition.Evaluate(position) +
                       ladderRandom->Range(ratingPerRatingPositionOffset.x, ratingPerRatingPositionOffset.y));
        user.nickname = GenerateRandomNickname();
        user.heroID = ladderRandom->Range(0, heroes);
        if (heroes <= 0) user.heroID = ArenaUser::kNoHero;
        user.id = p - 1;
        user.ratingPosition = p;
        users.push_back(std::move(user));
    }
    std::stable_sort(users.begin(), users.end(), ByRatingDescending);
    // The offsets can lift a later draw above an earlier one, so positions are dealt again by
    // sorted rating, 1 to 100. The ids keep the draw order.
    for (size_t i = 0; i < users.size(); ++i) users[i].ratingPosition = static_cast<int>(i) + 1;
    arenaUsers = std::move(users);
}

std::string FakeArenaOnlineManager::GenerateRandomNickname() {
    // About 20 percent get a numbered player name, 30 percent a person's name and the rest a
    // made-up nickname. An empty person's name falls through to the made-up kind.
    const float v = ladderRandom->value();
    if (v > 0.8f) return "Player" + std::to_string(ladderRandom->Range(500, 7000));
    if (v > 0.5f) {
        const RandomName::Sex sex =
            ladderRandom->value() > 0.6f ? RandomName::Sex::Female : RandomName::Sex::Male;
        std::string name = nameGenerator ? nameGenerator->Generate(sex, 0, false) : std::string();
        if (!name.empty()) return name;
    }
    const int length = 5 + ladderRandom->Range(0, 3);
    return nickGenerator ? nickGenerator->Generate(length) : "Player";
}

std::vector<ArenaUser> FakeArenaOnlineManager::GetArenaUsers() {
    return arenaUsers.value_or(std::vector<ArenaUser>{});
}

// Draws a new set on each call and stores nothing, so a caller has to hold on to the list it
// shows.
std::vector<ArenaUser> FakeArenaOnlineManager::GetChallengeUsers() {
    if (!saveData) return {};
    const int p = saveData->ratingPosition;
    const double a = saveData->armyRating;
    const int heroes = HeroTypeCount();
    std::vector<ArenaUser> users;
    for (int k : kChallengerSteps) {
        const double step = ladderRandom->Range(20.0f, static_cast<float>(0.3 * a));
        const double offset = std::round(
            ladderRandom->Range(armyRatingPerRatingPositionOffset.x, armyRatingPerRatingPositionOffset.y));
        // With a = 1000, a step of 100 and no offset, k = 2 gives 1200 and k = -3 gives 700, so
        // better places tend to have stronger armies.
        const double armyRating = a + step * k + offset;
        const float expected = expectedRatingPerArmyRating.Evaluate(
            static_cast<float>(armyRating + ladderRandom->Range(-10, 10)));
        ArenaUser user;
        user.rating =
            ClampToInt(expectedRatingPerRatingPosition.Evaluate(expected) +
                       ladderRandom->Range(ratingPerRatingPositionOffset.x, ratingPerRatingPositionOffset.y));
        user.nickname = GenerateRandomNickname();
        user.heroID = heroes > 0 ? ladderRandom->Range(0, heroes) : ArenaUser::kNoHero;
        user.ratingPosition = p - k;
        user.id = p - k - 1;
        user.armyRating = ClampToInt(armyRating);
        users.push_back(std::move(user));
    }
    std::stable_sort(users.begin(), users.end(), ByRatingDescending);
    return users;
}

void FakeArenaOnlineManager::SetEnemy(const ArenaUser& chosen) {
    enemy = chosen;
    // The cached army belongs to the previous opponent; keeping it would give the new one the old
    // squads.
    enemySquads.reset();
}

std::optional<ArenaUser> FakeArenaOnlineManager::GetEnemyUser() {
    return enemy;
}

SquadInfoPtr FakeArenaOnlineManager::GetEnemyHero() {
    if (!enemy || enemy->heroID < 0) return nullptr;
    const ArmyManager* army = ArmyManager::Instance();
    if (!army || enemy->heroID >= static_cast<int>(army->heroInfos.size())) return nullptr;
    return army->heroInfos[static_cast<size_t>(enemy->heroID)];
}

std::vector<std::optional<Squad>> FakeArenaOnlineManager::GetEnemySquadSetup() {
    // The draw is random, so the first result is kept until SetEnemy and repeated calls see the
    // same army.
    if (enemySquads) return *enemySquads;
    std::vector<std::optional<Squad>> field(kCellCount);
    if (!enemy) {
        enemySquads = field;
        return field;
    }
    std::int64_t budget = enemy->armyRating;
    const ArmyManager* army = ArmyManager::Instance();
    const std::vector<SquadInfoPtr> types = army ? army->squadInfos : std::vector<SquadInfoPtr>{};
    const int limit = std::min(ClampToInt(maxArmyIndexPerArmyRating.Evaluate(static_cast<float>(budget))),
                               static_cast<int>(types.size()));
    std::vector<GenerationSquad> drawn;
    if (limit <= 0 && budget > 0)
        engine::Log::Warning("Arena: no troop type to draw for army rating " + std::to_string(budget) +
                             "; the opponent's field stays empty");
    // Squads are bought until the budget is gone or the field is full. The last may overspend:
    // 1000 with squads of 600 buys two, 1200 in all.
    while (limit > 0 && budget > 0 && static_cast<int>(drawn.size()) < kCellCount) {
        const SquadInfoPtr& type = types[static_cast<size_t>(ladderRandom->Range(0, limit))];
        const int formations = type ? static_cast<int>(type->squadLevels.size()) : 0;
        const int level = ladderRandom->Range(0, formations);
        if (!type) continue;
        const SquadInfo::SquadBuild build = type->GetLastPosibleSquadBuild(level);
        const int units =
            static_cast<int>(std::count(build.squadBuilding.begin(), build.squadBuilding.end(), true));
        const UnitStats stats = type->GetStatsForLevel(level);
        // Ten units with 100 health, 20 defense and 30 damage rate 1500. The 64-bit operands keep
        // the sum and product from overflowing int.
        const std::int64_t rating =
            std::int64_t{units} * (std::int64_t{stats.health} + stats.defense + stats.damage);
        drawn.push_back({ClampToInt(static_cast<double>(rating)), Squad(type, level)});
        budget -= rating;
    }
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const GenerationSquad& x, const GenerationSquad& y) { return x.rating < y.rating; });

    std::array<bool, kCellCount> chosen{};
    int chosenCount = 0;
    for (int row = 0; row < kRows; ++row) {
        const int remaining = static_cast<int>(drawn.size()) - chosenCount;
        // With 12 squads, row 0 takes all 7 columns and leaves 5; row 1 then takes 3 to 6. The
        // last row is always whole, so squads still waiting there find a cell.
        if (row == kRows - 1 || remaining > kDenseRemainder) {
            for (int column = 0; column < kColumns; ++column) chosen[row * kColumns + column] = true;
            chosenCount += kColumns;
            continue;
        }
        const int least = static_cast<int>(std::ceil(remaining * 0.5));
        const int count = ladderRandom->Range(least, kColumns);
        // count is at most 6, so a free column remains and redrawing taken ones ends. A count of
        // zero or less, possible once more cells than squads are chosen, picks none.
        for (int picked = 0; picked < count;) {
            const int column = ladderRandom->Range(0, kColumns);
            bool& cell = chosen[row * kColumns + column];
            if (cell) continue;
            cell = true;
            ++picked;
        }
        chosenCount += std::max(count, 0);
    }
    // Squads go weakest first into the chosen cells by rising index; spare cells stay empty.
    size_t next = 0;
    for (int index = 0; index < kCellCount; ++index)
        if (chosen[index] && next < drawn.size()) field[index] = drawn[next++].squad;
    enemySquads = field;
    return field;
}

std::optional<ArenaUser> FakeArenaOnlineManager::GetPlayerUser() {
    if (!saveData) return std::nullopt;
    player = PlayerFromRecord();
    return player;
}

bool FakeArenaOnlineManager::PlayerInitialized() {
    return saveData && saveData->enteredNickname;
}

void FakeArenaOnlineManager::SetNickname(const std::string& nickname) {
    if (!saveData) return;
    saveData->nickname = nickname;
    saveData->enteredNickname = true;
    SaveManager::Save(*this);
}

void FakeArenaOnlineManager::AddPlayerRating(int rating) {
    if (!saveData) {
        engine::Log::Warning("Arena: a rating change before the record was read is lost");
        return;
    }
    ArenaSave& save = *saveData;
    save.rating = SaturatedAdd(save.rating, rating);
    // Zero counts as a loss too and costs at least 5 places. No worst place is set here; Load
    // later caps it at initialRatingRandom.y.
    if (rating <= 0) {
        save.ratingPosition = SaturatedAdd(save.ratingPosition, ladderRandom->Range(5, 15));
    } else {
        // A gain of 10 with a factor of 5.5 climbs 55 places, from 8200 to 8145, and the climb
        // stops at 1.
        const double moved = std::trunc(static_cast<double>(ladderRandom->Range(3.0f, 15.0f)) * rating);
        save.ratingPosition = ClampToInt(std::max(1.0, save.ratingPosition - moved));
    }
    if (save.ratingPosition < 1) save.ratingPosition = 1;
    SaveManager::Save(*this);
}

void FakeArenaOnlineManager::GetDailyTries(int& leftTries, int& totalTries) {
    leftTries = saveData ? saveData->leftTries : 0;
    totalTries = maxDailyTries;
}

bool FakeArenaOnlineManager::HasDailyTries() {
    return saveData && saveData->leftTries > 0;
}

bool FakeArenaOnlineManager::HasHardcoinTries() {
    const BagAbility* wallet = Wallet();
    return wallet && wallet->HardCoin.Value() > 0;
}

bool FakeArenaOnlineManager::TryUseDailyTry() {
    if (!saveData) return false;
    // Hard coins are spent only when no free try is left; the arena record does not change then,
    // so it is not saved.
    if (saveData->leftTries <= 0) {
        BagAbility* wallet = Wallet();
        return wallet && wallet->HardCoin.Spend(1);
    }
    saveData->leftTries -= 1;
    SaveManager::Save(*this);
    return true;
}

engine::TimeSpan FakeArenaOnlineManager::GetDailyTriesRefreshTime() {
    if (!saveData) return engine::TimeSpan::Zero();
    const engine::DateTime now = NowUtc();
    engine::TimeSpan left = saveData->refreshTriesTime - now;
    // Asking for the time also refills the tries once the reset has passed, so the span returned
    // counts to the next reset. Only saveData in memory changes here.
    if (left < engine::TimeSpan::Zero()) {
        saveData->refreshTriesTime = DailyQuestsManager::GetNextResetTime(now);
        saveData->leftTries = maxDailyTries;
        left = saveData->refreshTriesTime - now;
    }
    return left;
}

void FakeArenaOnlineManager::OnInitialized(WarManager* initialized) {
    if (initialized) initialized->Ended.Add<&FakeArenaOnlineManager::OnWarEnded>(this);
}

void FakeArenaOnlineManager::OnDisposed(WarManager* disposed) {
    if (disposed) disposed->Ended.Remove<&FakeArenaOnlineManager::OnWarEnded>(this);
}

void FakeArenaOnlineManager::OnWarEnded(WarManager*) {
    // Drops the ladder, so the next IsLoaded poll starts a new load with new rivals.
    SetIsLoaded(false);
}

}  // namespace Tovarin
