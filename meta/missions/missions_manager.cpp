/*
 * Runs two saved daily tracks of fights: it picks the campaign level for a fight, computes the
 * rewards and advances or locks the track on a win. Construct loads the save once the cloud clock
 * is initialized, either at once or on the clock's event; until then saveData is empty and track
 * lookups give null. From then on OnUpdate shows the countdown and reloads when resetTime has
 * passed, Load calls ResetStep for a stale record, and ResetStep writes the new one. SetupArmy,
 * GetRewards(bool) and GetResult work on the track of currentMode, so it must be chosen before the
 * fight is set up.
 */
#include "meta/missions/missions_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/feedback/money_particles_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "engine/time/player_registry.h"
#include "engine/ui/image.h"
#include "frameworks/time/updatable_extensions.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

engine::DateTime NowUtc() {
    return CloudTimeManager::now().ToUniversalTime();
}

// Narrows to int by clamping at the int limits, so a huge stored cycle gives the largest payable
// amount instead of wrapping to a negative one.
int Saturated(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ArmyFieldAbility* FieldOf(TeamCharacter& army) {
    if (ArmyFieldAbility* field = army.GetAbility<ArmyFieldAbility>()) return field;
    return army.GetComponentInChildren<ArmyFieldAbility>(true);
}

// Level 0 is a real squad level; only a negative level or a missing squadInfo marks the cell as
// empty.
bool IsPlaced(const Squad& squad) {
    return squad.squadInfo != nullptr && squad.level >= 0;
}

const char* ModeName(DifficultyMode mode) {
    return mode == DifficultyMode::Hard ? "Hard" : "Normal";
}

// A stored track that a hand or a torn write bent out of shape plays as its own track from a fight
// that exists.
void MendTrack(MissionsManager::Difficult& track, DifficultyMode mode) {
    // SetupArmy adds the mode's numeric value to the fight index, so a wrong mode here would load
    // another block of campaign levels.
    if (track.mode != mode) {
        engine::Log::Warning(std::string("Missions: the saved ") + ModeName(mode) + " track names mode " +
                             std::to_string(static_cast<int32_t>(track.mode)) + "; it plays as " +
                             ModeName(mode));
        track.mode = mode;
    }
    const int last = MissionsManager::LEVELS_IN_CYCLE - 1;
    if (track.currentLevel < 0 || track.currentLevel > last) {
        engine::Log::Warning(std::string("Missions: the saved ") + ModeName(mode) + " fight " +
                             std::to_string(track.currentLevel) + " is out of range");
        // Moves to the nearest existing fight: 12 becomes 9 and -3 becomes 0.
        track.currentLevel = std::clamp(track.currentLevel, 0, last);
    }
    track.cycle = std::max(track.cycle, 0);
}

}  // namespace

void MissionsManager::MissionsDiffs::Mend() {
    MendTrack(normal, DifficultyMode::Normal);
    MendTrack(hard, DifficultyMode::Hard);
}

// Leaves resetTime alone; ResetStep moves it.
void MissionsManager::MissionsDiffs::ResetDay() {
    for (Difficult* track : {&normal, &hard}) {
        track->cycle = 0;
        track->currentLevel = 0;
        track->isLock = false;
    }
}

std::optional<MissionsManager::MissionsDiffs> MissionsManager::Savable::Save() {
    // The live reset time is kept in the manager, so it is copied into the record just before
    // writing. With no record loaded the result is empty.
    if (owner.saveData) owner.saveData->resetTime = owner.resetTime;
    return owner.saveData;
}

void MissionsManager::Savable::Load(std::optional<MissionsDiffs> data) {
    // A missing save starts from a default record and then takes the same path as a stored one.
    MissionsDiffs record = data ? std::move(*data) : MissionsDiffs{};
    record.Mend();
    // The record and its reset time are installed before the check below, since ResetStep changes
    // the installed record in place.
    owner.saveData = std::move(record);
    owner.resetTime = owner.saveData->resetTime;
    // Negative means the stored day is over. A reset made exactly at midnight leaves one full day,
    // which the strict comparison below still accepts.
    const engine::TimeSpan left = owner.resetTime - NowUtc();
    // No reset is ever more than a day away: a later one (a time source that once ran ahead, a bent
    // file) would hold both tracks until then.
    if (left < engine::TimeSpan() || left > engine::TimeSpan::FromDays(1)) owner.ResetStep();
    // A record that needed no reset raised nothing: the cards shown meanwhile read it now.
    owner.onLoaded.Invoke();
}

MissionsManager* MissionsManager::Instance() {
    using Registry = engine::PlayerRegistry<MissionsManager>;
    if (MissionsManager* cached = Registry::Get()) return cached;
    MissionsManager* found = engine::FindObjectOfType<MissionsManager>(true);
    // A failed search stores null, so the next call searches again rather than keeping the miss.
    Registry::Set(found);
    return found;
}

void MissionsManager::Construct() {
    ArmySetupSource::Construct();
    clock = CloudTimeManager::Instance();
    // The trusted time may be known already (the clock outlives scenes): then there is nothing to wait for.
    if (CloudTimeManager::currentState() == CloudTimeManager::State::Initialized)
        FirstLoad();
    else
        Listen(true);
}

void MissionsManager::Listen(bool on) {
    CloudTimeManager* source = clock.get();
    // The listening flag makes repeated calls harmless: the handler is added at most once and
    // removed only if it was added.
    if (!source || on == listening) return;
    listening = on;
    if (on)
        source->onLoadTimeData.Add<&MissionsManager::FirstLoad>(this);
    else
        source->onLoadTimeData.Remove<&MissionsManager::FirstLoad>(this);
}

void MissionsManager::FirstLoad() {
    // Unsubscribes first, so later time events from the clock do not run the first load again.
    Listen(false);
    LoadSaves();
    // Remembers that updates are wanted. If the component is disabled when the time arrives,
    // OnEnable reads this flag and turns updates on later.
    updating = true;
    if (isActiveAndEnabled()) TimeManagement::EnableUpdates(this);
}

void MissionsManager::OnEnable() {
    ArmySetupSource::OnEnable();
    if (updating) TimeManagement::EnableUpdates(this);
}

void MissionsManager::OnDisable() {
    TimeManagement::DisableUpdates(this);
    ArmySetupSource::OnDisable();
}

void MissionsManager::Destroy() {
    Listen(false);
    TimeManagement::DisableUpdates(this);
    // Stops a pending page change, so the delayed routine cannot resume on a destroyed manager.
    if (startRoutine) StopRoutine(startRoutine);
    startRoutine = {};
    engine::PlayerRegistry<MissionsManager>::Forget(this);
    ArmySetupSource::Destroy();
}

void MissionsManager::LoadSaves() {
    SaveManager::Load(savable);
}

void MissionsManager::ResetStep() {
    if (!saveData) saveData.emplace();
    const engine::DateTime now = NowUtc();
    // Today's midnight, still tagged UTC. At 15:30 UTC this is 00:00 of the same day, and the
    // added day below leaves 8 h 30 min to go.
    resetTime = engine::DateTime::SpecifyKind(now.Date(), engine::DateTimeKind::Utc);
    // The tracks are cleared before onReset, so its listeners already read fight 1 and unlocked
    // tracks.
    saveData->ResetDay();
    onReset.Invoke();
    // Must come before the save, because Savable::Save copies this value into the record.
    resetTime = resetTime.AddDays(1);
    SaveManager::Save(savable);
}

void MissionsManager::OnUpdate() {
    if (!saveData) return;
    const engine::TimeSpan left = resetTime - NowUtc();
    // Goes through a reload rather than resetting directly: Load finds the passed time and calls
    // ResetStep, after which the next frame counts towards the new midnight.
    if (left < engine::TimeSpan()) {
        LoadSaves();
        return;
    }
    if (engine::Text* text = resetText.get()) {
        const std::string label = engine::Localization::Instance().GetText(kCountdownKey);
        // With 2 h 5 min 9 s left, the part after the label reads "02h:05m:09s".
        text->set_text(engine::Format(kCountdownFormat, label, left.Hours(), left.Minutes(), left.Seconds()));
    }
}

const MissionsManager::Difficult* MissionsManager::FindDifficult(DifficultyMode mode) const {
    if (!saveData) return nullptr;
    switch (mode) {
        case DifficultyMode::Normal:
            return &saveData->normal;
        case DifficultyMode::Hard:
            return &saveData->hard;
    }
    // Reached when mode holds a value that is neither enumerator; callers treat null as having no
    // track.
    return nullptr;
}

MissionsManager::Difficult* MissionsManager::GetDifficult(DifficultyMode mode) {
    // Dropping const is valid here because this method runs on a non-const manager; the lookup
    // itself is written once, in FindDifficult.
    return const_cast<Difficult*>(std::as_const(*this).FindDifficult(mode));
}

MissionsManager::Difficult* MissionsManager::CurrentDifficulty() {
    return GetDifficult(currentMode);
}

int MissionsManager::CurrentStep() const {
    const Difficult* track = FindDifficult(currentMode);
    return track ? track->currentLevel : 0;
}

// The interface repeats these numbers as plain ints; the build fails if either side changes alone.
static_assert(IMissionProgress::kNormalMode == static_cast<int>(DifficultyMode::Normal) &&
              IMissionProgress::kHardMode == static_cast<int>(DifficultyMode::Hard) &&
              IMissionProgress::kLevelsInCycle == MissionsManager::LEVELS_IN_CYCLE);

// Tells "no track" apart from fight 0, which CurrentStep reports the same way; step is left
// untouched on false.
bool MissionsManager::TryGetCurrentMissionStep(int& step) const {
    const Difficult* track = FindDifficult(currentMode);
    if (!track) return false;
    step = track->currentLevel;
    return true;
}

int MissionsManager::CurrentLoop() const {
    const Difficult* track = FindDifficult(currentMode);
    return track ? track->cycle : 0;
}

RewardList MissionsManager::Rewards(const Difficult& track, DifficultyMode mode) const {
    RewardList rewards;
    const int64_t base = mode == DifficultyMode::Normal ? 1000 : 2000;
    Reward coins;
    // Normal at currentLevel 3 and cycle 0 gives 25 * 3 + 0 + 1000 = 1075 coins; Hard at 9 gives
    // 225 + 2000 = 2225. The sum is done in 64 bits and clamped afterwards.
    coins.count = Saturated(25 * static_cast<int64_t>(track.currentLevel) +
                            100 * static_cast<int64_t>(track.cycle) + base);
    coins.icon = softCurrencyIcon ? softCurrencyIcon() : std::string();
    coins.matchReward = UniqueMatchReward::Money;
    rewards.push_back(coins);
    // Odd 0-based indices are the second, fourth and so on up to the tenth fight, so five of the
    // ten fights carry gems.
    if (track.currentLevel % 2 != 0) {
        Reward gems;
        gems.count = mode == DifficultyMode::Normal ? 5 : 10;
        gems.icon = hardCurrencyIcon ? hardCurrencyIcon() : std::string();
        gems.matchReward = UniqueMatchReward::Crystals;
        rewards.push_back(gems);
    }
    return rewards;
}

RewardList MissionsManager::GetRewards(DifficultyMode mode) {
    const Difficult* track = FindDifficult(mode);
    return track ? Rewards(*track, mode) : RewardList{};
}

// A win pays the track's rewards plus the coins picked up in battle; a loss, or a missing track,
// pays the picked-up coins alone.
RewardList MissionsManager::GetRewards(bool isWin) {
    RewardList rewards;
    if (const Difficult* track = CurrentDifficulty(); track && isWin) {
        rewards = Rewards(*track, currentMode);
        for (std::optional<Reward>& reward : rewards) reward->needWin = true;
    }
    const MoneyParticlesSystem* coins = engine::FindObjectOfType<MoneyParticlesSystem>(true);
    const int picked = coins ? coins->moneyCount : 0;
    auto money = std::find_if(rewards.begin(), rewards.end(), [](const std::optional<Reward>& reward) {
        return reward && reward->matchReward == UniqueMatchReward::Money;
    });
    // Picked-up coins join the existing money entry, so 1075 with 40 picked up becomes a single
    // 1115 that keeps needWin set. Without such an entry they get their own, with needWin false,
    // even when the amount is 0.
    if (money != rewards.end()) {
        (*money)->count = Saturated(static_cast<int64_t>((*money)->count) + picked);
    } else {
        Reward reward;
        reward.count = picked;
        reward.icon = softCurrencyIcon ? softCurrencyIcon() : std::string();
        reward.matchReward = UniqueMatchReward::Money;
        reward.needWin = false;
        rewards.push_back(reward);
    }
    return rewards;
}

void MissionsManager::GetResult(ResultPage* resultPage, bool isWin) {
    // Computed before the track advances; afterwards the same call would price the next fight
    // instead of the one just won.
    RewardList rewards = GetRewards(isWin);
    if (resultPage) resultPage->ShowAndGiveRewards(rewards, isWin);
    if (!isWin) return;
    Difficult* track = CurrentDifficulty();
    if (!track) return;
    track->currentLevel += 1;
    // Winning fight index 9 makes 10, which wraps to 0 and locks the track. ResetDay clears the
    // lock.
    if (track->currentLevel > LEVELS_IN_CYCLE - 1) {
        track->currentLevel = 0;
        track->isLock = true;
    }
    SaveManager::Save(savable);
}

void MissionsManager::SetupArmy(TeamCharacter* army) {
    const Difficult* track = CurrentDifficulty();
    if (!track) return;
    // The third Hard fight has currentLevel 2, so it uses campaign level 30 + 2 = 32.
    const int index = static_cast<int32_t>(track->mode) + track->currentLevel;
    LevelsManager* campaign = LevelsManager::Instance();
    const LevelsManager::Level* level = nullptr;
    if (!campaign || !campaign->TryGetLevel(index, level)) {
        engine::Log::Error(kMissingLevelError + std::to_string(index));
        return;
    }
    ArmyFieldAbility* field = army ? FieldOf(*army) : nullptr;
    if (!field || !level) return;
    // A copy: the campaign's table may take new levels while the cells are set up.
    const std::array<Squad, LevelsManager::kCellCount> squads = level->squads;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Cells are stored row by row: row 2, column 3 is index 17. Indices beyond the field's
            // own cell list are skipped.
            const size_t cellIndex = static_cast<size_t>(row * 7 + column);
            if (cellIndex >= field->armyCells.size()) continue;
            ArmyCell* cell = field->armyCells[cellIndex].get();
            if (!cell) continue;
            const Squad& squad = squads[cellIndex];
            // Empty squads are passed on as nullopt rather than skipped, so each existing cell is
            // set up again for this fight.
            cell->Setup(IsPlaced(squad) ? std::optional<Squad>(squad) : std::nullopt, false);
        }
    }
}

void MissionsManager::StartNextAfterDelay() {
    // A second request restarts the wait: presses at 0 s and 1 s give one trigger, at 2.5 s.
    if (startRoutine) StopRoutine(startRoutine);
    startRoutine = StartRoutine(NextAfterDelay());
}

engine::Routine MissionsManager::NextAfterDelay() {
    co_await engine::WaitForSeconds{kStartDelay};
    // The handle is dropped once the wait is over, so neither a new request nor Destroy tries to
    // stop a routine that is already finishing.
    startRoutine = {};
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kStartTrigger);
}

}  // namespace Tovarin
