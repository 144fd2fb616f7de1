/*
 * Plays one daily mission across three pages, with two flags carrying the progress between steps.
 * The home page's tap sets `heading`, the landed attack trades it for `starting`, and the setup
 * page clears that and names the fight. The day is known by the missions manager's `resetTime`,
 * stored at the attack.
 */
#include "app/autoplay_missions.h"

#include "meta/battlefield/battle_manager.h"
#include "meta/missions/missions_manager.h"
#include "scenes/main_missions.h"
#include "scenes/main_screens.h"

namespace Tovarin {

namespace {

// The first track that can be attacked today, or null.
const char* OpenTrackButton(MissionsManager& missions) {
    const MissionsManager::Difficult* normal = missions.GetDifficult(DifficultyMode::Normal);
    if (normal && !normal->isLock) return Scenes::kNormalAttackButton;
    const MissionsManager::Difficult* hard = missions.GetDifficult(DifficultyMode::Hard);
    if (hard && !hard->isLock) return Scenes::kHardAttackButton;
    return nullptr;
}

}  // namespace

bool AutoplayMissions::OnHomePage(bool allowed, const Press& press) {
    MissionsManager* missions = MissionsManager::Instance();
    if (!allowed || !missions || !missions->IsLoaded()) return false;
    // `played` is tested first because `playedDay` means nothing before the first attack; a lost
    // mission uses up the day too.
    if (played > 0 && missions->resetTime == playedDay) return false;
    if (!OpenTrackButton(*missions)) return false;
    // Busy until the tap lands: a press refused as too soon is tried again on a later step.
    if (press(Scenes::kMissionsButton)) heading = true;
    return true;
}

void AutoplayMissions::OnMissionsPage(const Press& press) {
    if (starting) return;
    MissionsManager* missions = MissionsManager::Instance();
    // `attack` is non-null only if `missions` is, so the `resetTime` read below needs no check of
    // its own.
    const char* attack = heading && missions ? OpenTrackButton(*missions) : nullptr;
    if (!attack) {
        heading = false;
        press(Scenes::MainScreens::kBackButton);
        return;
    }
    // A refused tap keeps `heading`, so the next step tries again and nothing is counted yet.
    if (!press(attack)) return;
    heading = false;
    starting = true;
    ++played;
    playedDay = missions->resetTime;
}

std::string AutoplayMissions::OnSetupPage() {
    starting = false;
    BattleManager* battle = BattleManager::Instance();
    ArmySetupSource* source = battle ? battle->EnemySetupSource() : nullptr;
    MissionsManager* missions = MissionsManager::Instance();
    if (!source || source->Kind() != ArmySetupSourceKind::Missions || !missions) return "";
    const MissionsManager::Difficult* track = missions->CurrentDifficulty();
    if (!track) return "";
    // `currentLevel` counts from 0: level 0 of a 10-level Normal track reads "Normal mission
    // 1/10".
    return std::string(track->mode == DifficultyMode::Hard ? "Hard" : "Normal") + " mission " +
           std::to_string(track->currentLevel + 1) + "/" + std::to_string(MissionsManager::LEVELS_IN_CYCLE);
}

}  // namespace Tovarin
