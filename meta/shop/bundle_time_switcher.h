#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/text/date_time.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

class SquadOfferUI;

// Rotates its squad offers on the cloud clock and shows the countdown to the next rotation. The next time
// is "LastRewardTime_" + switcherName in round-trip ("O") text (the prefix the loot boxes use, so the
// names must differ from every box name); the rotation counter is "BundleSwitchIndex_" + switcherName.
//
// Rotation only happens while the game runs: a time that passed during an absence switches the offers
// once at the first tick, and the next time is one period after that tick.
class BundleTimeSwitcher : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* kIndexKeyPrefix = "BundleSwitchIndex_";
    static constexpr const char* kTimeKeyPrefix = "LastRewardTime_";
    static constexpr const char* kTimerTitleKey = "Arena_Refresh_In_Time";
    static constexpr const char* kTimerFormat = "{0}: {1:00}h:{2:00}m:{3:00}s";

    // ---- editor values ----
    bool isLoaded = false;
    std::string switcherName;
    // Hours, minutes, seconds; each is truncated to a whole number.
    float switchDelta[3] = {0, 0, 0};
    std::vector<engine::Ref<SquadOfferUI>> squadOffers;
    engine::Ref<engine::Text> timerText;

    // ---- state ----
    int currentBundleIndex = 0;
    engine::DateTime switchBundleDate;

    // Each clock tick: the countdown, or the rotation once the time has passed.
    void UpdateTick();
    // After every time fetch: sets every offer up and starts listening to the ticks.
    void OnTimeLoaded();

    std::string IndexKey() const { return kIndexKeyPrefix + switcherName; }
    std::string TimeKey() const { return kTimeKeyPrefix + switcherName; }
    // The period in seconds.
    std::int64_t PeriodSeconds() const;

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    // The stored next time, when there is one that parses.
    bool TryReadStoredTime(engine::DateTime& time) const;
    void StoreTime(engine::DateTime time);
    void Rotate(engine::DateTime now);

    engine::Ref<CloudTimeManager> cloudTime;
};

}  // namespace Tovarin
