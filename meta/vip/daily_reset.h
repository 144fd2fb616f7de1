#pragma once

#include "engine/text/date_time.h"

namespace Tovarin::VipDailyReset {

// The cloud clock's now in UTC; a time without a zone counts as UTC already.
engine::DateTime UtcNow();
// The next UTC midnight after `utcNow`: at 00:00:00 exactly, the midnight a day later.
engine::DateTime NextResetTime(engine::DateTime utcNow);
// The next UTC midnight after the cloud clock's now.
engine::DateTime NextResetTime();

}  // namespace Tovarin::VipDailyReset
