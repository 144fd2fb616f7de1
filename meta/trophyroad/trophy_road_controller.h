#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/object.h"
#include "engine/json/json_record.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/trophyroad/trophy_road_level.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

class IVipStatus;

struct TrophyRoadSaveData {
    std::int32_t xp = 0;
    // Indices in the road of levels whose common / VIP reward is claimed.
    std::vector<int> claimedRewards;
    std::vector<int> claimedVipRewards;

    static constexpr auto fields =
        std::make_tuple(engine::Field("xp", &TrophyRoadSaveData::xp),
                        engine::Field("claimedRewards", &TrophyRoadSaveData::claimedRewards),
                        engine::Field("claimedVipRewards", &TrophyRoadSaveData::claimedVipRewards));
};

// The trophy road: levels in hierarchy order below its object (that order is the save's index, so it
// never changes between versions), the XP total and the claimed rewards, saved as "trophyRoad".
class TrophyRoadController : public LifetimeManagement::LifetimeBehaviour,
                             public SaveManager::ISavable<TrophyRoadSaveData> {
  public:
    using SaveData = TrophyRoadSaveData;
    static constexpr const char* kSaveName = "trophyRoad";
    static constexpr const char* kAddedLog = "Added {0}xp";

    // ---- state ----
    std::vector<engine::Ref<TrophyRoadLevel>> levels;
    SaveData saveData;

    int GetGainedXP() const { return saveData.xp; }
    // The last level reached, scanning in order and stopping at the first one above the XP; 0 when none.
    int GetCurrentLevel() const;
    // A reached level holds an unclaimed reward that is common, or VIP while the VIP status is on.
    bool HasReward() const;
    // Logs "Added {0}xp" and saves, whatever the amount.
    void AddXP(unsigned int xp);

    int LevelCount() const { return static_cast<int>(levels.size()); }
    // The level at `index`, or null.
    TrophyRoadLevel* LevelAt(int index) const;
    // The road index of the level holding `reward`, or -1.
    int IndexOf(const TrophyRoadReward* reward) const;
    int IndexOf(const TrophyRoadLevel* level) const;

    // ---- savable ----
    std::string GetSaveName() override { return kSaveName; }
    SaveData Save() override { return saveData; }
    void Load(SaveData data) override;

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;

  private:
    void OnRewardClaimed(TrophyRoadReward* reward);
    static bool VipOn();
};

}  // namespace Tovarin
