#pragma once

#include <string>
#include <tuple>

#include "engine/core/event.h"
#include "engine/json/json_record.h"
#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "frameworks/units/ability.h"
#include "meta/vip/vip_subscription.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

// The stored record of the VIP daily bonus ("VIP_DailyBonus.json").
struct VIPDailyBonusSaveData {
    // When the next bonus becomes available; the zero date: never set.
    engine::DateTime refreshBonusTime;
    // A bonus waits to be claimed.
    bool hasBonus = false;
    static constexpr auto fields =
        std::make_tuple(engine::Field("refreshBonusTime", &VIPDailyBonusSaveData::refreshBonusTime),
                        engine::Field("hasBonus", &VIPDailyBonusSaveData::hasBonus));
};

// The VIP daily bonus: one claim of soft and hard coins per UTC day. A new VIP gets one at once, and one
// more at each midnight that passes, claimed or not; unclaimed bonuses do not pile up. The record is
// loaded only while the player is VIP.
class VIPDailyBonus : public UnitFramework::Ability<VIPSubscription>,
                      public SaveManager::ISavable<VIPDailyBonusSaveData> {
  public:
    static constexpr const char* kSaveName = "VIP_DailyBonus";

    using SaveData = VIPDailyBonusSaveData;

    // ---- editor values ----
    int softCoins = 5000;
    int hardCoins = 150;

    SaveData saveData;
    // Raised when the bonus becomes available, is claimed or is loaded.
    engine::Event<VIPDailyBonus*> StatusChanged;

    // Whether a bonus can be claimed now; a refresh time already past renews the bonus first.
    bool HasBonus();
    // The claim: false and 0, 0 when there is no bonus.
    bool TryGetBonus(int& soft, int& hard);
    // The refresh time minus the cloud clock's now in UTC.
    engine::TimeSpan GetRefreshDelta() const;

    // ---- save contract ----
    std::string GetSaveName() override { return kSaveName; }
    VIPDailyBonusSaveData Save() override;
    void Load(VIPDailyBonusSaveData data) override;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    void OnChanged(IVipSubscription* subscription);
    void Renew();
    bool RefreshTimeSet() const { return saveData.refreshBonusTime.Ticks() != 0; }

    engine::Ref<VIPSubscription> owner;
};

}  // namespace Tovarin
