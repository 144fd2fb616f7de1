/*
 * Keeps a saved record of the current battle by listening to war, pause page and health events. A
 * war's start fills the record, subscribes to the living enemies and saves with the running flag
 * set. A kill changes only the count in memory; a win or cancel clears the flag, drops the
 * subscriptions and saves. Load and quit look at that flag to close a battle that never ended. The
 * mission's mode and step are kept from start to win, so the win does not depend on where the
 * source stands by then.
 */
#include "meta/analytics/level_analytics_controller.h"

#include <algorithm>

#include "battle/world/character.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/i_mission_progress.h"
#include "shell/levels/i_campaign_levels.h"

namespace Tovarin {

using LifetimeManagement::Lifetime;

namespace {

// A null result tells OnWarStarted that the mode is not one it records as a mission; mode 20, for
// example, takes that path.
const char* MissionDifficultyName(int mode) {
    switch (mode) {
        case IMissionProgress::kNormalMode:
            return "normal";
        case IMissionProgress::kHardMode:
            return "hard";
        default:
            return nullptr;
    }
}

// Looked up afresh on each call and null without a battle manager; the start and win handlers both
// treat null as the Other kind.
ArmySetupSource* CurrentSource() {
    BattleManager* battle = BattleManager::Instance();
    return battle ? battle->EnemySetupSource() : nullptr;
}

void LogNotImplemented(const std::string& what) {
    engine::Log::Error("Level analytics: not implemented for " + what);
}

}  // namespace

void LevelAnalyticsController::Initialize() {
    LifetimeBehaviour::Initialize();
    // A stored record comes back through Load, which may close a battle left running and write the
    // file straight away.
    SaveManager::Load(*this);
}

void LevelAnalyticsController::Dispose() {
    // The health events must let go of this object before the base class disposes of it.
    StopFollowingAll();
    LifetimeBehaviour::Dispose();
}

void LevelAnalyticsController::Load(SaveData data) {
    saveData = std::move(data);
    TrySendFinishEvent("crash");
}

void LevelAnalyticsController::OnApplicationQuit() {
    TrySendFinishEvent("leave");
}

void LevelAnalyticsController::TrySendFinishEvent(const std::string&) {
    // A battle that is already closed is not written again, so a repeated call changes nothing.
    if (!saveData.isInProgress) return;
    saveData.isInProgress = false;
    Write();
}

void LevelAnalyticsController::Write() {
    SaveManager::Save(*this);
}

void LevelAnalyticsController::OnInitialized(WarManager* war) {
    if (!war) return;
    // The Contains checks keep a war that is announced twice from being subscribed twice, which
    // would count each start and each completed pass double.
    if (!war->Started.Contains<&LevelAnalyticsController::OnWarStarted>(this))
        war->Started.Add<&LevelAnalyticsController::OnWarStarted>(this);
    if (!war->Win.Contains<&LevelAnalyticsController::OnWarWin>(this))
        war->Win.Add<&LevelAnalyticsController::OnWarWin>(this);
    if (!war->Cancelled.Contains<&LevelAnalyticsController::OnWarCancelled>(this))
        war->Cancelled.Add<&LevelAnalyticsController::OnWarCancelled>(this);
}

void LevelAnalyticsController::OnDisposed(WarManager* war) {
    if (!war) return;
    war->Started.Remove<&LevelAnalyticsController::OnWarStarted>(this);
    war->Win.Remove<&LevelAnalyticsController::OnWarWin>(this);
    war->Cancelled.Remove<&LevelAnalyticsController::OnWarCancelled>(this);
}

void LevelAnalyticsController::OnInitialized(PausePage* page) {
    if (page && !page->Restarting.Contains<&LevelAnalyticsController::OnRestarting>(this))
        page->Restarting.Add<&LevelAnalyticsController::OnRestarting>(this);
}

void LevelAnalyticsController::OnDisposed(PausePage* page) {
    if (page) page->Restarting.Remove<&LevelAnalyticsController::OnRestarting>(this);
}

// Nothing to do here: enemies are picked up by FollowEnemies at the war's start, not as they
// appear.
void LevelAnalyticsController::OnInitialized(HealthAbility*) {}

// An enemy removed without being killed leaves the list and does not add to the kill count.
void LevelAnalyticsController::OnDisposed(HealthAbility* health) {
    StopFollowing(health);
}

void LevelAnalyticsController::OnRestarting(PausePage*) {
    isRestart = true;
}

void LevelAnalyticsController::OnWarStarted(WarManager*) {
    saveData.totalLevelCount += 1;
    // These values stand when no branch below recognises the source or the mission mode, leaving
    // loop 0 and number 1.
    saveData.levelType = "normal";
    saveData.difficulty = "normal";
    saveData.levelLoop = 0;
    saveData.levelRandom = 0;
    saveData.levelNumber = 1;
    // Forgets the previous battle's mission, so OnWarWin cannot credit a pass to it.
    missionMode_.reset();
    missionStep_ = 0;

    FollowEnemies();
    // The record then shows one enemy although none is followed, so its kill count stays 0.
    if (saveData.startEnemiesCount == 0) {
        engine::Log::Error(kNoEnemiesError);
        saveData.startEnemiesCount = 1;
    }

    ArmySetupSource* source = CurrentSource();
    const ArmySetupSourceKind kind = source ? source->Kind() : ArmySetupSourceKind::Other;
    if (kind == ArmySetupSourceKind::Campaign) {
        auto* campaign = dynamic_cast<ICampaignLevels*>(source);
        saveData.levelType = "normal";
        saveData.levelLoop = 1;
        // Levels count from 0 and the record from 1, so level 4 is stored as 5. A campaign source
        // without the levels interface is stored as 1.
        saveData.levelNumber = (campaign ? campaign->CurrentLevel() : 0) + 1;
    } else if (kind == ArmySetupSourceKind::Missions) {
        auto* missions = dynamic_cast<IMissionProgress*>(source);
        const int mode = missions ? missions->CurrentMissionMode() : 0;
        int step = 0;
        const char* name = MissionDifficultyName(mode);
        if (name && missions->TryGetCurrentMissionStep(step)) {
            missionMode_ = mode;
            missionStep_ = step;
            saveData.levelType = "mission";
            saveData.levelNumber = step + 1;
            // Each track has its own pass counter in the save, so a second Normal pass records
            // loop 2 wherever the Hard track stands.
            saveData.levelLoop = mode == IMissionProgress::kHardMode ? saveData.missionHardLevelLoop
                                                                     : saveData.missionNormalLevelLoop;
            saveData.difficulty = name;
        } else {
            LogNotImplemented("mission mode " + std::to_string(mode));
        }
    } else if (kind == ArmySetupSourceKind::Arena) {
        saveData.levelType = "arena";
        saveData.levelRandom = 1;
        saveData.levelLoop = 1;
    } else {
        LogNotImplemented(source ? "this enemy source" : "a battle without an enemy source");
    }

    startWarTime = static_cast<float>(engine::Time::time());
    // Set once the record is complete and saved at once, so a crash during the battle leaves a
    // file that Load can recognise.
    saveData.isInProgress = true;
    Write();
}

void LevelAnalyticsController::FollowEnemies() {
    // A start may follow another without a win or cancel between them; the old handlers must go
    // before new ones are added.
    StopFollowingAll();
    saveData.startEnemiesCount = 0;
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* enemy = battle ? battle->enemy.get() : nullptr;
    const CharactersGroup* enemySide = enemy ? enemy->group.get() : nullptr;
    if (enemySide)
        if (auto* characters = Lifetime::GetList<Character>())
            for (Character* character : characters->ToList()) {
                if (!character || character->group.get() != enemySide) continue;
                HealthAbility* health = character->GetAbility<HealthAbility>();
                // Only enemies alive at this moment are counted and followed, so later arrivals
                // affect neither the start count nor the kills.
                if (!health || !health->IsAlive()) continue;
                // The observer reports removal, Killed reports death, and the list remembers what
                // to undo. StopFollowing and StopFollowingAll must reverse all three.
                Lifetime::AddObserver<HealthAbility>(health, this, false);
                health->Killed.Add<&LevelAnalyticsController::OnEnemyKilled>(this);
                followed_.emplace_back(health);
                saveData.startEnemiesCount += 1;
            }
    saveData.killedEnemiesCount = 0;
}

void LevelAnalyticsController::OnEnemyKilled(HealthAbility* health, Damage) {
    saveData.killedEnemiesCount += 1;
    // Once counted, the enemy is no longer followed, so the same one cannot be counted twice.
    StopFollowing(health);
}

void LevelAnalyticsController::StopFollowing(HealthAbility* health) {
    if (!health) return;
    auto found =
        std::find_if(followed_.begin(), followed_.end(),
                     [health](const engine::Ref<HealthAbility>& ref) { return ref.get() == health; });
    // Disposal can be reported for an enemy already dropped after its death; that call ends here.
    if (found == followed_.end()) return;
    // The entry goes first, so a nested call for the same health would find nothing left to undo.
    followed_.erase(found);
    health->Killed.Remove<&LevelAnalyticsController::OnEnemyKilled>(this);
    Lifetime::RemoveObserver<HealthAbility>(health, this, false);
}

void LevelAnalyticsController::StopFollowingAll() {
    std::vector<engine::Ref<HealthAbility>> followed;
    // The swap empties the member before any handler is removed, so a nested StopFollowing cannot
    // change the vector being walked. References whose target is gone are skipped.
    followed.swap(followed_);
    for (const engine::Ref<HealthAbility>& ref : followed)
        if (HealthAbility* health = ref.get()) {
            health->Killed.Remove<&LevelAnalyticsController::OnEnemyKilled>(this);
            Lifetime::RemoveObserver<HealthAbility>(health, this, false);
        }
}

void LevelAnalyticsController::OnWarWin(WarManager* war, const CharactersGroup* winner) {
    saveData.isInProgress = false;
    const bool playerWon = war && winner && war->playersGroup.get() == winner;
    ArmySetupSource* source = CurrentSource();
    const ArmySetupSourceKind kind = source ? source->Kind() : ArmySetupSourceKind::Other;
    if (kind == ArmySetupSourceKind::Missions) {
        if (!missionMode_) {
            // Steps count from 0, so in a cycle of ten only a player win on step 9 completes a
            // pass. The step kept at the start is used, not the source's current one.
            LogNotImplemented("this mission mode");
        } else if (playerWon && missionStep_ == IMissionProgress::kLevelsInCycle - 1) {
            // A reference into saveData, so the raised counter is what Write stores below.
            int& loop = *missionMode_ == IMissionProgress::kHardMode ? saveData.missionHardLevelLoop
                                                                     : saveData.missionNormalLevelLoop;
            loop += 1;
        }
    } else if (kind != ArmySetupSourceKind::Campaign && kind != ArmySetupSourceKind::Arena) {
        LogNotImplemented(source ? "this enemy source" : "a battle without an enemy source");
    }
    StopFollowingAll();
    Write();
}

// Unlike a win, a cancel leaves the pass counters alone, and it is also where the restart flag is
// cleared.
void LevelAnalyticsController::OnWarCancelled(WarManager*) {
    isRestart = false;
    saveData.isInProgress = false;
    StopFollowingAll();
    Write();
}

}  // namespace Tovarin
