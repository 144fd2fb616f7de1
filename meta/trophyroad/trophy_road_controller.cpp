/*
 * Keeps the player's trophy road progress: the XP total and the levels whose rewards are claimed.
 * Construct gathers the levels, Initialize listens to their rewards and then loads the save, and
 * Load marks the saved claims on the live rewards. From then on AddXP and OnRewardClaimed change
 * the save data and store it at once. Claims are saved as positions in the level list, so that
 * list must be filled before a load and keep its order.
 */
#include "meta/trophyroad/trophy_road_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/text/composite_format.h"
#include "meta/vip/vip_subscription.h"

namespace Tovarin {

void TrophyRoadController::Construct() {
    LifetimeBehaviour::Construct();
    levels.clear();
    for (TrophyRoadLevel* level : gameObject().GetComponentsInChildren<TrophyRoadLevel>(true))
        levels.emplace_back(level);
}

// Needs the rewards that each level collected in its own Construct. Handlers are added before the
// load, and Load sets isClaimed directly on the rewards.
void TrophyRoadController::Initialize() {
    LifetimeBehaviour::Initialize();
    for (const engine::Ref<TrophyRoadLevel>& level : levels)
        if (TrophyRoadLevel* live = level.get())
            for (const engine::Ref<TrophyRoadReward>& reward : live->rewards)
                if (TrophyRoadReward* r = reward.get())
                    r->Claimed.Add<&TrophyRoadController::OnRewardClaimed>(this);
    SaveManager::Load(*this);
}

// Mirrors Initialize so that no reward keeps a handler to a disposed controller. Levels and
// rewards that are already gone are skipped.
void TrophyRoadController::Dispose() {
    for (const engine::Ref<TrophyRoadLevel>& level : levels)
        if (TrophyRoadLevel* live = level.get())
            for (const engine::Ref<TrophyRoadReward>& reward : live->rewards)
                if (TrophyRoadReward* r = reward.get())
                    r->Claimed.Remove<&TrophyRoadController::OnRewardClaimed>(this);
    LifetimeBehaviour::Dispose();
}

// Null means either an index outside the list or a level that no longer exists, so callers need a
// single check.
TrophyRoadLevel* TrophyRoadController::LevelAt(int index) const {
    if (index < 0 || index >= LevelCount()) return nullptr;
    return levels[index].get();
}

int TrophyRoadController::IndexOf(const TrophyRoadReward* reward) const {
    for (int i = 0; i < LevelCount(); ++i)
        if (TrophyRoadLevel* level = levels[i].get(); level && level->Holds(reward)) return i;
    return -1;
}

// The null test keeps a null argument from matching an entry whose level is gone, since both would
// compare as null.
int TrophyRoadController::IndexOf(const TrophyRoadLevel* level) const {
    for (int i = 0; i < LevelCount(); ++i)
        if (level && levels[i].get() == level) return i;
    return -1;
}

// With thresholds 0, 20 and 50 and 30 XP, the scan passes index 0 and 1, stops at 50 and returns
// 1. The early stop relies on rising thresholds; a level that is gone also ends the scan.
int TrophyRoadController::GetCurrentLevel() const {
    int current = 0;
    for (int i = 0; i < LevelCount(); ++i) {
        TrophyRoadLevel* level = levels[i].get();
        if (!level || level->neededXP > saveData.xp) break;
        current = i;
    }
    return current;
}

bool TrophyRoadController::VipOn() {
    VIPSubscription* vip = VIPSubscription::Instance();
    return vip && vip->IsSubscribed();
}

// Stops at the first level above the current XP, as GetCurrentLevel does. VIP status is read once,
// before the scan.
bool TrophyRoadController::HasReward() const {
    const bool vip = VipOn();
    for (const engine::Ref<TrophyRoadLevel>& handle : levels) {
        TrophyRoadLevel* level = handle.get();
        if (!level || level->neededXP > saveData.xp) break;
        for (const engine::Ref<TrophyRoadReward>& reward : level->rewards) {
            TrophyRoadReward* r = reward.get();
            if (r && !r->isClaimed && (!r->isVIP || vip)) return true;
        }
    }
    return false;
}

void TrophyRoadController::AddXP(unsigned int xp) {
    engine::Log::Info(engine::Format(kAddedLog, xp));
    // XP only grows and saturates rather than wrapping.
    const std::int64_t total = static_cast<std::int64_t>(saveData.xp) + xp;
    // The sum is capped in 64 bits before it is narrowed. 2147483640 plus 100 gives 2147483740,
    // which is stored as 2147483647.
    saveData.xp =
        static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    SaveManager::Save(*this);
}

// Cleans the loaded data before using it: a negative total becomes 0 and claims without a level
// are removed.
void TrophyRoadController::Load(SaveData data) {
    saveData = std::move(data);
    saveData.xp = std::max(saveData.xp, 0);
    // Indices outside the road (a hand-edited or older file) would name no level: dropped, with a line.
    for (std::vector<int>* list : {&saveData.claimedRewards, &saveData.claimedVipRewards}) {
        std::erase_if(*list, [this, list](int index) {
            if (LevelAt(index)) return false;
            engine::Log::Warning("Trophy road: the saved claim " + std::to_string(index) +
                                 (list == &saveData.claimedVipRewards ? " (VIP)" : "") +
                                 " names no level; skipped");
            return true;
        });
    }
    // LevelAt can be dereferenced without a check because the indices for which it returns null
    // were erased just above. This loop must stay after that step.
    for (int index : saveData.claimedRewards)
        for (const engine::Ref<TrophyRoadReward>& reward : LevelAt(index)->rewards)
            if (TrophyRoadReward* r = reward.get(); r && !r->isVIP) r->isClaimed = true;
    for (int index : saveData.claimedVipRewards)
        for (const engine::Ref<TrophyRoadReward>& reward : LevelAt(index)->rewards)
            if (TrophyRoadReward* r = reward.get(); r && r->isVIP) r->isClaimed = true;
    // Writes the cleaned data back, so dropped indices do not return at the next load.
    SaveManager::Save(*this);
}

void TrophyRoadController::OnRewardClaimed(TrophyRoadReward* reward) {
    const int index = IndexOf(reward);
    // A reward outside every level could never be restored: stored nowhere rather than as -1.
    if (index < 0) {
        engine::Log::Warning("Trophy road: a claimed reward sits under no level; not saved");
        return;
    }
    std::vector<int>& list = reward->isVIP ? saveData.claimedVipRewards : saveData.claimedRewards;
    // One index covers all rewards of that kind in the level, so a second claim there adds no
    // duplicate.
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
    SaveManager::Save(*this);
}

}  // namespace Tovarin
