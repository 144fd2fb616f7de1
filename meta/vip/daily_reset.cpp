/*
 * Puts the cloud clock's time into UTC and takes the next daily reset from the quests.
 */
#include "meta/vip/daily_reset.h"

#include "engine/text/time_span.h"
#include "meta/quests/daily_quests_manager.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::VipDailyReset {

using engine::DateTime;
using engine::DateTimeKind;

DateTime UtcNow() {
    const DateTime now = CloudTimeManager::now();
    if (now.Kind() == DateTimeKind::Local) return now.ToUniversalTime();
    // Only the label changes here and the hour stays; a local 02:00 at UTC+3 was converted above
    // to 23:00 the day before.
    return DateTime::SpecifyKind(now, DateTimeKind::Utc);
}

// The game has one daily boundary, the quests' one.
DateTime NextResetTime(DateTime utcNow) {
    return DailyQuestsManager::GetNextResetTime(utcNow);
}

DateTime NextResetTime() {
    return NextResetTime(UtcNow());
}

}  // namespace Tovarin::VipDailyReset
