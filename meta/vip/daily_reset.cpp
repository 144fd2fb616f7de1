#include "meta/vip/daily_reset.h"

#include "engine/text/time_span.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin::VipDailyReset {

using engine::DateTime;
using engine::DateTimeKind;

DateTime UtcNow() {
    const DateTime now = CloudTimeManager::now();
    if (now.Kind() == DateTimeKind::Local) return now.ToUniversalTime();
    return DateTime::SpecifyKind(now, DateTimeKind::Utc);
}

DateTime NextResetTime(DateTime utcNow) {
    return DateTime::SpecifyKind(utcNow.Date(), DateTimeKind::Utc).AddDays(1);
}

DateTime NextResetTime() {
    return NextResetTime(UtcNow());
}

}  // namespace Tovarin::VipDailyReset
