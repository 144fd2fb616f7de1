#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/flow/war_manager.h"
#include "engine/json/json_record.h"
#include "engine/math/animation_curve.h"
#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/nick_generator.h"
#include "meta/arena/random_name.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

// The player's saved arena standing ("arenaManager").
struct ArenaSave {
    std::string nickname;
    int rating = 0;
    // 0 = never placed.
    int ratingPosition = 0;
    int armyRating = 0;
    engine::DateTime ratingSetTime;
    bool enteredNickname = false;
    int leftTries = 5;
    engine::DateTime refreshTriesTime;

    static constexpr auto fields = std::make_tuple(
        engine::Field("nickname", &ArenaSave::nickname), engine::Field("rating", &ArenaSave::rating),
        engine::Field("ratingPosition", &ArenaSave::ratingPosition),
        engine::Field("armyRating", &ArenaSave::armyRating),
        engine::Field("ratingSetTime", &ArenaSave::ratingSetTime),
        engine::Field("enteredNickname", &ArenaSave::enteredNickname),
        engine::Field("leftTries", &ArenaSave::leftTries),
        engine::Field("refreshTriesTime", &ArenaSave::refreshTriesTime));
};

// The simulated arena: one saved record of the player's standing, a ladder of 100 rivals drawn from the
// tuning curves at every load, five challengers around the player, the opponent's army spent from its
// army rating, and five free challenges a UTC day (then one gem each).
class FakeArenaOnlineManager : public ArenaOnlineManager,
                               public SaveManager::ISavable<ArenaSave>,
                               public LifetimeManagement::ILifetimePerceiver<WarManager> {
  public:
    static constexpr const char* kSaveName = "arenaManager";
    static constexpr int kLadderSize = 100;
    // Each random source gets its own salt on the one seed.
    static constexpr std::uint64_t kLadderSalt = 0xA5E7A001u;
    static constexpr std::uint64_t kNameSalt = 0xA5E7A002u;
    static constexpr std::uint64_t kNickSalt = 0xA5E7A003u;

    using ArenaSave = Tovarin::ArenaSave;

    // One drawn squad of an opponent's army and its army rating.
    struct GenerationSquad {
        int rating = 0;
        Squad squad;
    };

    // ---- editor values ----
    engine::AnimationCurve maxArmyIndexPerArmyRating;
    engine::AnimationCurve expectedRatingPerArmyRating;
    engine::AnimationCurve expectedArmyRatingPerRatingPosition;
    engine::Vector2 armyRatingPerRatingPositionOffset{-500.0f, 1000.0f};
    engine::AnimationCurve expectedRatingPerRatingPosition;
    engine::Vector2 ratingPerRatingPositionOffset{0.0f, 500.0f};
    engine::Vector2Int initialRatingRandom{8153, 9356};
    engine::Vector2 ratingOffsetPerDayRandom{3.0f, 15.0f};
    int maxDailyTries = 5;
    // The seed of the three random sources; unset: read once from the clock at initialization.
    std::optional<std::uint64_t> randomSeed;
    // The names; unset: read from the text resource at initialization.
    std::optional<RandomName::NameList> names;

    // ---- state ----
    // None until the start-up load ran (0.5 s, and until the trusted clock has a time).
    std::optional<ArenaSave> saveData;
    std::optional<ArenaUser> player;
    std::optional<ArenaUser> enemy;
    std::optional<std::vector<std::optional<Squad>>> enemySquads;
    std::optional<std::vector<ArenaUser>> arenaUsers;
    std::unique_ptr<RandomName> nameGenerator;
    std::unique_ptr<NickGenerator> nickGenerator;

    // ---- ArenaOnlineManager ----
    bool IsLoaded() override;
    void SetIsLoaded(bool value) override;
    std::vector<std::optional<Squad>> GetEnemySquadSetup() override;
    std::vector<ArenaUser> GetArenaUsers() override;
    std::vector<ArenaUser> GetChallengeUsers() override;
    void SetEnemy(const ArenaUser& enemy) override;
    std::optional<ArenaUser> GetEnemyUser() override;
    SquadInfoPtr GetEnemyHero() override;
    std::optional<ArenaUser> GetPlayerUser() override;
    bool PlayerInitialized() override;
    void SetNickname(const std::string& nickname) override;
    void AddPlayerRating(int rating) override;
    void GetDailyTries(int& leftTries, int& totalTries) override;
    bool HasDailyTries() override;
    bool HasHardcoinTries() override;
    bool TryUseDailyTry() override;
    engine::TimeSpan GetDailyTriesRefreshTime() override;
    bool HasRecord() const override { return saveData.has_value(); }

    // ---- savable ----
    std::string GetSaveName() override { return kSaveName; }
    ArenaSave Save() override;
    void Load(ArenaSave data) override;

    void OnInitialized(WarManager* initialized) override;
    void OnDisposed(WarManager* disposed) override;

    // Whether a simulated load is waiting to finish.
    bool LoadPending() const { return static_cast<bool>(loadRoutine); }
    // A nickname by one of the three kinds.
    std::string GenerateRandomNickname();
    // Starts the three random sources over from `seed` (each with its own salt), as randomSeed does.
    void SeedRandomSources(std::uint64_t seed);
    // The ladder source's draws (tests replay them).
    engine::Random& LadderRandom() { return *ladderRandom; }

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Routine StartUpLoad();
    engine::Routine SimulatedLoad(float seconds);
    void GenerateUsers();
    // The player's entry from the record (none without one).
    std::optional<ArenaUser> PlayerFromRecord() const;
    int ActiveHeroId() const;
    int HeroTypeCount() const;
    void OnWarEnded(WarManager* war);
    void CreateRandomSources();

    std::unique_ptr<engine::Random> ladderRandom;
    std::unique_ptr<engine::Random> nameRandom;
    engine::RoutineHandle startUpRoutine;
    engine::RoutineHandle loadRoutine;
    bool _isLoaded = false;
};

}  // namespace Tovarin
