#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/routines/routine.h"
#include "engine/text/date_time.h"

namespace Tovarin {

// Time helpers of the publisher's layer: the device clock as Unix seconds, countdown texts and cached
// number texts.
class QirvoTimeUtils {
  public:
    static constexpr int MIN = 60;
    static constexpr int HOUR = 3600;
    static constexpr int DAY = 86400;
    static constexpr int kPreparedNumbers = 1500;

    // The device clock's UTC time now, whole seconds since 1970-01-01.
    static std::int32_t Now();
    // True once more than three days have passed since `t`.
    static bool PassedThreeDay(std::int64_t t);
    // 1970-01-01 in the device's time zone plus `timeStamp` seconds.
    static engine::DateTime GetDateTime(std::int64_t timeStamp);
    // How far `t` is from now: "mm分ss秒" below one day, else "HH小时mm分ss秒" with the total hours;
    // "错误" when it cannot be worked out.
    static std::string CounterFomat(std::int64_t t);
    static std::string GetNumberWithZero(int i);
    static std::string GetNumber(int i);
    static std::string GetNumber(std::int64_t i);
    // Asks `url` (a setting) and calls `callback` with whether the UTC day of its "Date" header is the
    // device's UTC day; not called when the reply has no readable "Date". Start it on a host behaviour.
    static engine::Routine ServerCheck(std::function<void(bool)> callback, std::string url);
};

}  // namespace Tovarin
