#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "battle/army/team_character.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/json/json_record.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "engine/ui/text.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/i_mission_progress.h"
#include "meta/battlefield/reward.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

class CloudTimeManager;

// The two daily tracks. The value is also the campaign level index of the track's first fight.
enum class DifficultyMode : int32_t {
    Normal = 10,
    Hard = 30,
};

// Daily missions: two tracks of ten fights a UTC day over a fixed block of campaign levels each. The
// missions are the enemy source of those fights and own the saved progress; each win pays more than the
// last and every second one adds gems; ten wins lock the track until the next UTC midnight, when both
// tracks start over.
class MissionsManager : public TimeManagement::EngineComponentOf<ArmySetupSource, TimeManagement::IUpdatable>,
                        public IMissionProgress {
  public:
    static constexpr int LEVELS_IN_CYCLE = 10;
    static constexpr int MAX_CYCLES = 4;
    static constexpr const char* kSaveName = "missionManager";
    static constexpr const char* kMissingLevelError = "Couldn't load level ";
    static constexpr const char* kCountdownFormat = "{0} {1:00}h:{2:00}m:{3:00}s";
    static constexpr const char* kCountdownKey = "Timer_ResetIn_Name";
    // Game seconds between the attack button and the battle-setup page.
    static constexpr float kStartDelay = 1.5f;
    static constexpr const char* kStartTrigger = "Next";

    // One track.
    struct Difficult {
        DifficultyMode mode = DifficultyMode::Normal;
        // 0-based index of the next fight, 0 to 9.
        int currentLevel = 0;
        // A bonus step of the reward; only a stored record can make it other than 0.
        int cycle = 0;
        // Won ten times today.
        bool isLock = false;

        DifficultyMode StartLevel() const { return mode; }

        static constexpr auto fields = std::make_tuple(
            engine::Field("mode", &Difficult::mode), engine::Field("currentLevel", &Difficult::currentLevel),
            engine::Field("cycle", &Difficult::cycle), engine::Field("isLock", &Difficult::isLock));
    };

    // The saved progress of both tracks.
    struct MissionsDiffs {
        // Spelt out: a nested type's member defaults are not usable for `optional::emplace` otherwise.
        MissionsDiffs() {}
        Difficult normal{DifficultyMode::Normal};
        Difficult hard{DifficultyMode::Hard};
        engine::DateTime resetTime;

        // Both tracks back to their first fight, unlocked; the modes stay.
        void ResetDay();
        // A stored record bent out of shape (by hand or a torn write) brought back: each track plays as its
        // own mode from a fight that exists, with no negative cycle. Logs what it changed.
        void Mend();

        static constexpr auto fields = std::make_tuple(engine::Field("normal", &MissionsDiffs::normal),
                                                       engine::Field("hard", &MissionsDiffs::hard),
                                                       engine::Field("resetTime", &MissionsDiffs::resetTime));
    };

    // The save as the savable contract hands it: none when there is no record.
    class Savable final : public SaveManager::ISavable<std::optional<MissionsDiffs>> {
      public:
        explicit Savable(MissionsManager& owner) : owner(owner) {}
        std::string GetSaveName() override { return kSaveName; }
        std::optional<MissionsDiffs> Save() override;
        void Load(std::optional<MissionsDiffs> data) override;

      private:
        MissionsManager& owner;
    };

    // Found among the loaded objects of the current game on first use, then kept for that game.
    static MissionsManager* Instance();

    // ---- editor values ----
    engine::Ref<engine::GameObject> normalLocation;
    engine::Ref<engine::GameObject> hardLocation;
    engine::Ref<engine::Text> resetText;
    // Set by the scene assembly: the shop's currency icons (sprite ids).
    std::function<std::string()> softCurrencyIcon;
    std::function<std::string()> hardCurrencyIcon;

    // ---- state ----
    DifficultyMode currentMode = DifficultyMode::Normal;
    // None until the first trusted time arrived.
    std::optional<MissionsDiffs> saveData;
    // The next daily reset (UTC).
    engine::DateTime resetTime;
    // Raised at every daily reset.
    engine::Event<> onReset;
    // Raised after every read of the save (the first comes with the first trusted time).
    engine::Event<> onLoaded;

    bool IsLoaded() const { return saveData.has_value(); }
    // The track of currentMode; null before the first load or for a mode without a track.
    Difficult* CurrentDifficulty();
    Difficult* GetDifficult(DifficultyMode mode);
    // Of the current track, for the battle statistics: the 0-based fight and its bonus step (0 without
    // a track).
    int CurrentStep() const;
    int CurrentLoop() const;
    int CurrentMissionMode() const override { return static_cast<int>(currentMode); }
    bool TryGetCurrentMissionStep(int& step) const override;

    // The preview of a track's next fight: coins, and gems on odd fights; no picked-up coins.
    RewardList GetRewards(DifficultyMode mode);

    // Fires kStartTrigger on the screens after kStartDelay game seconds (once, however often asked).
    void StartNextAfterDelay();

    // The savable contract of "missionManager".
    Savable& Saves() { return savable; }
    // Reads the save again (a passed reset time resets the day).
    void LoadSaves();
    // The daily reset: resetTime to the next UTC midnight, both tracks to fight 1, onReset, save.
    void ResetStep();

    // ---- ArmySetupSource ----
    void SetupArmy(TeamCharacter* army) override;
    RewardList GetRewards(bool isWin) override;
    void GetResult(ResultPage* resultPage, bool isWin) override;
    ArmySetupSourceKind Kind() const override { return ArmySetupSourceKind::Missions; }

    void OnUpdate() override;

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void Destroy() override;

  private:
    void FirstLoad();
    void Listen(bool on);
    engine::Routine NextAfterDelay();
    const Difficult* FindDifficult(DifficultyMode mode) const;
    RewardList Rewards(const Difficult& track, DifficultyMode mode) const;

    Savable savable{*this};
    engine::Ref<CloudTimeManager> clock;
    bool listening = false;
    bool updating = false;
    engine::RoutineHandle startRoutine;
};

}  // namespace Tovarin
