#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "engine/json/json_record.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/pause_page.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

// The battle statistics kept on the device ("LevelAnalytics.json"): battles started, the kind of the
// current one, the enemies it started with and how many of them died, and whether one is running. Saved
// after every change and sent nowhere.
struct LevelAnalyticsSaveData {
    int totalLevelCount = 0;
    int missionNormalLevelLoop = 1;
    int missionHardLevelLoop = 1;
    bool isInProgress = false;
    // "normal", or the mission track's mode in lower case; none until a battle starts.
    std::optional<std::string> difficulty;
    int levelLoop = 0;
    int levelRandom = 0;
    // 1-based number of the level or mission step.
    int levelNumber = 0;
    // "normal" (campaign), "mission" or "arena"; none until a battle starts.
    std::optional<std::string> levelType;
    float startEnemiesCount = 0;
    float killedEnemiesCount = 0;

    static constexpr auto fields = std::make_tuple(
        engine::Field("totalLevelCount", &LevelAnalyticsSaveData::totalLevelCount),
        engine::Field("missionNormalLevelLoop", &LevelAnalyticsSaveData::missionNormalLevelLoop),
        engine::Field("missionHardLevelLoop", &LevelAnalyticsSaveData::missionHardLevelLoop),
        engine::Field("isInProgress", &LevelAnalyticsSaveData::isInProgress),
        engine::Field("difficulty", &LevelAnalyticsSaveData::difficulty),
        engine::Field("levelLoop", &LevelAnalyticsSaveData::levelLoop),
        engine::Field("levelRandom", &LevelAnalyticsSaveData::levelRandom),
        engine::Field("levelNumber", &LevelAnalyticsSaveData::levelNumber),
        engine::Field("levelType", &LevelAnalyticsSaveData::levelType),
        engine::Field("startEnemiesCount", &LevelAnalyticsSaveData::startEnemiesCount),
        engine::Field("killedEnemiesCount", &LevelAnalyticsSaveData::killedEnemiesCount));
};

// Follows the war: a start counts the battle, records its kind from the current enemy source and the
// enemies alive at that moment; deaths of those enemies are counted; a win, loss or cancel closes the
// battle. A battle left running is closed at quit and, after a crash, at the next start-up.
class LevelAnalyticsController : public LifetimeManagement::LifetimeBehaviour,
                                 public SaveManager::ISavable<LevelAnalyticsSaveData>,
                                 public LifetimeManagement::ILifetimePerceiver<WarManager>,
                                 public LifetimeManagement::ILifetimePerceiver<PausePage>,
                                 public LifetimeManagement::ILifetimeObserver<HealthAbility> {
  public:
    static constexpr const char* kSaveName = "LevelAnalytics";
    static constexpr const char* kNoEnemiesError = "0 enemies at level start";

    using SaveData = LevelAnalyticsSaveData;

    SaveData saveData;
    // Game time at the last battle start.
    float startWarTime = 0;
    // Set by the pause page's restart, cleared when a battle is cancelled.
    bool isRestart = false;

    // ---- save contract ----
    std::string GetSaveName() override { return kSaveName; }
    SaveData Save() override { return saveData; }
    void Load(SaveData data) override;

    // Closes a battle still marked running ("crash" at load, "leave" at quit); the reason is not kept.
    void TrySendFinishEvent(const std::string& reason);

    void OnInitialized(WarManager* war) override;
    void OnDisposed(WarManager* war) override;
    void OnInitialized(PausePage* page) override;
    void OnDisposed(PausePage* page) override;
    void OnInitialized(HealthAbility* health) override;
    void OnDisposed(HealthAbility* health) override;

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnApplicationQuit() override;

  private:
    void OnWarStarted(WarManager* war);
    void OnWarWin(WarManager* war, const CharactersGroup* winner);
    void OnWarCancelled(WarManager* war);
    void OnRestarting(PausePage* page);
    void OnEnemyKilled(HealthAbility* health, Damage hit);
    void FollowEnemies();
    void StopFollowing(HealthAbility* health);
    void StopFollowingAll();
    void Write();

    std::vector<engine::Ref<HealthAbility>> followed_;
    // The mission fight's track and step as they were when the war started: the missions' own result
    // step may already have moved the step on (and wrapped it to 0) when the win is heard.
    std::optional<int> missionMode_;
    int missionStep_ = 0;
};

}  // namespace Tovarin
