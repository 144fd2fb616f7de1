/*
 * Runs the campaign as a source of enemy armies: it keeps levels by index, lays the current one
 * out on the enemy field, pays for the battle and moves the player on. Levels enter the table
 * through SetLevel, either pushed in or fetched from the loader when TryGetLevel misses. The
 * current level number lives in the player's bag, so each method reads it there. After a battle
 * the rewards must be worked out before the win is recorded, since recording it changes that
 * number.
 */
#include "meta/campaign/levels_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/feedback/money_particles_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/time/player_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/match_rewards_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/levels/levels_loader.h"

namespace Tovarin {

namespace {

// Level 0 is a real troop level; only a negative level or a missing type marks an empty cell.
bool IsPlaced(const Squad& squad) {
    return squad.squadInfo != nullptr && squad.level >= 0;
}

int SaturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A field on the army itself wins over one on its children, where inactive objects are searched
// too.
ArmyFieldAbility* FieldOf(TeamCharacter& army) {
    if (ArmyFieldAbility* field = army.GetAbility<ArmyFieldAbility>()) return field;
    return army.GetComponentInChildren<ArmyFieldAbility>(true);
}

}  // namespace

std::array<Squad, LevelsManager::kCellCount> LevelsManager::Level::EmptySquads() {
    std::array<Squad, kCellCount> squads;
    squads.fill(Squad(nullptr, -1));
    return squads;
}

// A null in the registry counts as nothing cached, so the scene is searched again on each call
// until a campaign is found.
LevelsManager* LevelsManager::Instance() {
    using Registry = engine::PlayerRegistry<LevelsManager>;
    if (LevelsManager* cached = Registry::Get()) return cached;
    LevelsManager* found = engine::FindObjectOfType<LevelsManager>();
    Registry::Set(found);
    return found;
}

void LevelsManager::InstallWalletHooks(BagAbility& wallet) {
    // Looks the campaign up when the hook runs instead of capturing one, so the wallet holds no
    // pointer to a destroyed campaign.
    wallet.updateStages = [] {
        if (LevelsManager* campaign = Instance()) campaign->UpdateStages();
    };
}

void LevelsManager::Destroy() {
    engine::PlayerRegistry<LevelsManager>::Forget(this);
    ArmySetupSource::Destroy();
}

BagAbility* LevelsManager::Bag() const {
    return InventoryManager::PlayerBag();
}

// Without a bag the campaign reads as level 0, and SetCurrentLevel drops its value.
int LevelsManager::CurrentLevel() const {
    const BagAbility* bag = Bag();
    return bag ? bag->CurrentLevel() : 0;
}

void LevelsManager::SetCurrentLevel(int value) {
    if (BagAbility* bag = Bag()) bag->SetCurrentLevel(value);
}

bool LevelsManager::HasLoadedLevel(int index) const {
    return levels.count(index) > 0;
}

// Replaces a level already stored under this index.
void LevelsManager::SetLevel(Level level, int index) {
    levels.insert_or_assign(index, std::move(level));
}

void LevelsManager::SetLevel(const LevelLayout& layout, int index) {
    Level level;
    level.levelName = layout.levelName;
    const ArmyManager* army = ArmyManager::Instance();
    // Cells keep their position. A layout shorter than the board leaves the rest empty, and
    // surplus entries are ignored.
    for (size_t i = 0; i < layout.squads.size() && i < level.squads.size(); ++i) {
        const LevelSquad& cell = layout.squads[i];
        if (cell.IsEmpty()) continue;
        SquadInfoPtr info = army ? army->GetSuqadInfoByName(cell.name) : nullptr;
        if (!info) {
            engine::Log::Error("Level " + std::to_string(index) + ": unknown troop type '" + cell.name +
                               "'; its cell stays empty");
            continue;
        }
        level.squads[i] = Squad(std::move(info), Squad::ClampLevel(cell.level));
    }
    SetLevel(std::move(level), index);
}

// Check the return value, not the pointer: on failure level is still set to the first stored
// level, or to null when the table is empty. On success it points into the table, so it lasts only
// as long as that entry.
bool LevelsManager::TryGetLevel(int index, const Level*& level) {
    if (auto found = levels.find(index); found != levels.end()) {
        level = &found->second;
        return true;
    }
    if (LevelsLoader* loader = engine::FindObjectOfType<LevelsLoader>(true)) {
        LevelLayout layout;
        if (loader->TryGetLevel(index, layout)) {
            // The loader hands what it parses to the campaign it finds; an inactive one it does not.
            if (!HasLoadedLevel(index)) SetLevel(layout, index);
            level = &levels.at(index);
            return true;
        }
    }
    engine::Log::Error(kMissingLevelError + std::to_string(index));
    level = levels.empty() ? nullptr : &levels.begin()->second;
    return false;
}

// Compares by identity, so two info objects with equal contents count as different types.
bool LevelsManager::IsOpened(const SquadInfo* squadInfo) const {
    if (!openedSquads) return false;
    return std::any_of(openedSquads->begin(), openedSquads->end(),
                       [squadInfo](const SquadInfoPtr& opened) { return opened.get() == squadInfo; });
}

// The answer depends on the order of calls, because asking also marks types as opened. If levels 3
// and 4 both field the same unopened type, the one asked first reports it and the other does not.
// Answers are cached, null ones included, so repeated calls stay stable; a level that fails to
// load is not cached and is tried again.
SquadInfoPtr LevelsManager::GetLevelNewSquad(int levelIndex) {
    if (auto cached = levelNewSquads.find(levelIndex); cached != levelNewSquads.end()) return cached->second;
    const Level* level = nullptr;
    if (!TryGetLevel(levelIndex, level)) return nullptr;
    if (!openedSquads) openedSquads.emplace();
    // A copy: loading a level while walking may store into the table.
    const std::array<Squad, kCellCount> squads = level->squads;
    SquadInfoPtr answer;
    for (const Squad& squad : squads) {
        if (!IsPlaced(squad) || IsOpened(squad.squadInfo.get())) continue;
        // Each new type is marked, but only the first in cell order is reported: with A and B both
        // new, A is the answer and B will not be announced by a later level.
        openedSquads->push_back(squad.squadInfo);
        if (!answer) answer = squad.squadInfo;
    }
    levelNewSquads[levelIndex] = answer;
    return answer;
}

void LevelsManager::UpdateStages() {
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return;
    if (!openedSquads) openedSquads = army->openSquads;
    const int current = CurrentLevel();
    // Integer division finds the start of the block holding the current level: with a stage count
    // of 5, level 7 gives 5, so the tiles show 5 to 9.
    const int first = (current / kStageCount) * kStageCount;
    for (int i = 0; i < kStageCount; ++i) {
        const int level = first + i;
        std::vector<std::string> pictures;
        if (const MatchRewardsManager* rewards = MatchRewardsManager::Instance()) {
            std::string sprite = rewards->GetRewardSprite(level);
            if (!sprite.empty()) pictures.push_back(std::move(sprite));
        }
        // Asked even when the tile is missing, and in ascending order, so a type is credited to
        // the earliest level of the block that fields it.
        SquadInfoPtr squad = GetLevelNewSquad(level);
        if (static_cast<size_t>(i) < stageInfos.size())
            if (StageInfo* tile = stageInfos[static_cast<size_t>(i)].get())
                tile->Setup(level, current, pictures, squad);
    }
}

void LevelsManager::SetupArmy(TeamCharacter* army) {
    ArmyFieldAbility* field = army ? FieldOf(*army) : nullptr;
    if (!field) {
        engine::Log::Error("The campaign has no army field to lay its level out on");
        return;
    }
    const int current = CurrentLevel();
    // Reads the table directly because TryGetLevel could hand back a different level as its
    // fallback, and that must not be fought as the current one.
    auto found = levels.find(current);
    const Level* level = found != levels.end() ? &found->second : nullptr;
    if (!level) {
        // Whatever the field held (another mode's army) must not be fought as this level.
        engine::Log::Warning("Level " + std::to_string(current) +
                             " is not loaded yet; the enemy field stays empty until it is");
    }
    const std::array<Squad, kCellCount> squads = level ? level->squads : Level::EmptySquads();
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Cells run row by row: row 2, column 3 is index 17.
            const size_t index = static_cast<size_t>(row * 7 + column);
            if (index >= field->armyCells.size()) continue;
            ArmyCell* cell = field->armyCells[index].get();
            if (!cell) continue;
            const Squad& squad = squads[index];
            // Empty cells are set up as well, which clears troops left from an earlier layout.
            cell->Setup(IsPlaced(squad) ? std::optional<Squad>(squad) : std::nullopt, false);
        }
    }
    // Listeners of LevelSetUp hear only of a level that was really laid out, after the field and
    // the stage tiles are done.
    if (!level) return;
    UpdateStages();
    LevelSetUp.Invoke(this);
}

RewardList LevelsManager::GetRewards(bool isWin) {
    RewardList rewards;
    if (isWin)
        if (const MatchRewardsManager* matchRewards = MatchRewardsManager::Instance())
            if (std::optional<Reward> reward = matchRewards->GetReward(CurrentLevel()))
                rewards.push_back(reward);

    const MoneyParticlesSystem* coins = engine::FindObjectOfType<MoneyParticlesSystem>(true);
    const int dropped = coins ? coins->moneyCount : 0;
    // Coins dropped in battle join an existing Money reward: 100 plus 30 dropped becomes a single
    // entry of 130, so the result page shows one row and spends at most one doubling charge.
    auto money = std::find_if(rewards.begin(), rewards.end(), [](const std::optional<Reward>& reward) {
        return reward && reward->matchReward == UniqueMatchReward::Money;
    });
    if (money != rewards.end()) {
        (*money)->count = SaturatedSum((*money)->count, dropped);
    } else {
        Reward reward;
        reward.count = dropped;
        reward.icon = softCurrencyIcon ? softCurrencyIcon() : std::string();
        reward.matchReward = UniqueMatchReward::Money;
        // Dropped coins are paid after a defeat too.
        reward.needWin = false;
        rewards.push_back(reward);
    }
    return rewards;
}

void LevelsManager::GetResult(ResultPage* resultPage, bool isWin) {
    RewardList rewards = GetRewards(isWin);
    if (resultPage) resultPage->ShowAndGiveRewards(rewards, isWin);
    // Must come last: a win on level 4 pays the reward of level 4, and only then does the current
    // level become 5.
    CheckWin(isWin);
}

void LevelsManager::CheckWin(bool isWin) {
    if (!isWin) return;
    const int current = CurrentLevel();
    const Level* level = nullptr;
    if (TryGetLevel(current, level)) {
        const std::array<Squad, kCellCount> squads = level->squads;
        if (ArmyManager* army = ArmyManager::Instance())
            for (const Squad& squad : squads)
                if (IsPlaced(squad)) army->FoundNewSquad(squad.squadInfo);
    }
    const Level* next = nullptr;
    // The level advances only if the next one can be loaded, so a win on the last level leaves the
    // player there to play it again.
    if (TryGetLevel(current + 1, next)) SetCurrentLevel(current + 1);
    // Raised after the advance, so listeners that read the current level see the new one.
    LevelWin.Invoke(this);
    if (updateMiners) updateMiners();
}

void LevelsManager::UpdateBattleStages() {
    if (BattleManager* battle = BattleManager::Instance()) battle->UpdateStages();
}

}  // namespace Tovarin
