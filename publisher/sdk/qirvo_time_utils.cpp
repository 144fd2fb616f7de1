/*
 * Turns device time and numbers into timestamps, date values and short texts. Countdowns are
 * worked out in UTC, so the device's zone does not change them. Small numbers come from a table
 * built on first use, and the server check is a routine that reports through a callback.
 */
#include "publisher/sdk/qirvo_time_utils.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <memory>

#include "engine/net/http_client.h"

namespace Tovarin {

namespace {

// Two digits at least, with the sign before them ("07", "-05", "123").
std::string TwoDigits(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Constant texts, the same for every game.
const std::array<std::string, QirvoTimeUtils::kPreparedNumbers>& Numbers() {
    // Built once, on the first call; later calls hand out references to the same table.
    static const auto numbers = [] {
        std::array<std::string, QirvoTimeUtils::kPreparedNumbers> texts;
        for (int i = 0; i < QirvoTimeUtils::kPreparedNumbers; ++i) texts[i] = std::to_string(i);
        return texts;
    }();
    return numbers;
}

}  // namespace

std::int32_t QirvoTimeUtils::Now() {
    return static_cast<std::int32_t>(engine::DateTime::UtcNow().ToUnixTimeSeconds());
}

bool QirvoTimeUtils::PassedThreeDay(std::int64_t t) {
    return t + 3LL * DAY < Now();
}

engine::DateTime QirvoTimeUtils::GetDateTime(std::int64_t timeStamp) {
    return engine::DateTime::UnixEpoch().ToLocalTime().AddSeconds(static_cast<double>(timeStamp));
}

std::string QirvoTimeUtils::CounterFomat(std::int64_t t) {
    try {
        // GetDateTime gives local time, so it is taken back to UTC before subtracting; otherwise
        // an eight-hour zone would shift the countdown by eight hours.
        engine::TimeSpan span = GetDateTime(t).ToUniversalTime() - engine::DateTime::UtcNow();
        // The sign is dropped, so 75 seconds ahead and 75 seconds ago both read 01分15秒.
        std::int64_t seconds = std::llabs(span.Ticks() / engine::TimeSpan::TicksPerSecond);
        std::string tail = TwoDigits(seconds / MIN % 60) + "分" + TwoDigits(seconds % 60) + "秒";
        if (seconds / DAY == 0) return tail;
        // Hours are not split into days: 360061 seconds gives 100小时01分01秒.
        return TwoDigits(seconds / HOUR) + "小时" + tail;
    } catch (const std::exception&) {
        return "错误";
    }
}

std::string QirvoTimeUtils::GetNumberWithZero(int i) {
    return TwoDigits(i);
}

std::string QirvoTimeUtils::GetNumber(int i) {
    return GetNumber(static_cast<std::int64_t>(i));
}

std::string QirvoTimeUtils::GetNumber(std::int64_t i) {
    if (i >= 0 && i < kPreparedNumbers) return Numbers()[static_cast<size_t>(i)];
    return std::to_string(i);
}

engine::Routine QirvoTimeUtils::ServerCheck(std::function<void(bool)> callback, std::string url) {
    std::shared_ptr<engine::HttpRequest> reply = engine::HttpRequest::Get(std::move(url), 3.0);
    co_await reply->Wait();
    engine::DateTime date;
    // Without a usable date the routine ends and the caller hears nothing, so silence means
    // unknown, not a different day.
    if (reply->result() != engine::HttpResult::Success ||
        !engine::DateTime::TryParseExact(reply->ResponseHeader("Date"), "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
                                         date, engine::DateTimeStyles::RoundtripKind))
        co_return;
    // Formatting both as days drops the time of day; the header is already in UTC, so neither side
    // is converted.
    const char* kDay = "yyyy:MM:dd";
    if (callback) callback(date.ToString(kDay) == engine::DateTime::UtcNow().ToString(kDay));
}

}  // namespace Tovarin
