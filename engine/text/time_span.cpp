/*
 * Builds a time span from parts or fractional units, does checked arithmetic on it and writes it
 * as text. The state is one signed 64-bit tick count. Part constructors share one helper and
 * fractional factories another, and both work in milliseconds before scaling to ticks. Formatting
 * splits the magnitude into fields once, then either writes a fixed layout or walks the custom
 * format from left to right.
 */
#include "engine/text/time_span.h"

#include <cmath>
#include <stdexcept>

#include "engine/text/format_exception.h"
#include "engine/text/format_parts.h"

namespace engine {

namespace {

// Parts are simply summed, so 90 minutes is accepted and gives 1:30:00. For 1 day 2:03:04 and 5 ms
// the sum is 93,784,005 ms, or 937,840,050,000 ticks.
std::int64_t TicksFromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                            std::int64_t milliseconds) {
    // Whole milliseconds first: from int arguments this cannot overflow 64 bits, the ticks can.
    std::int64_t ms = ((days * 24 + hours) * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(ms, TimeSpan::TicksPerMillisecond, &ticks))
        throw std::out_of_range("TimeSpan is too long");
    return ticks;
}

TimeSpan Interval(double value, double millisecondsPerUnit) {
    // NaN would pass both limit comparisons below and reach the integer cast, which is undefined
    // for it.
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan cannot be NaN");
    // The cast below truncates, so adding half towards the sign rounds: 2.5 ms becomes 3.0 and
    // then 3, and -2.5 becomes -3.
    double ms = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The limit, 922,337,203,685,477, is exact in a double, and times 10,000 it still fits in 64
    // bits, so a value that passes cannot overflow in the multiplication.
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (ms > kLimit || ms < -kLimit) throw std::overflow_error("TimeSpan is too long");
    return TimeSpan(static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

using format_parts::Padded;
using format_parts::RunLength;

[[noreturn]] void BadFormat(std::string_view format) {
    throw FormatException("'" + std::string(format) + "' is not a valid time span format");
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(TicksFromParts(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(TicksFromParts(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000);
}

TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? Negate() : *this;
}

TimeSpan TimeSpan::Negate() const {
    // The lowest tick count has no positive counterpart in 64 bits, so Duration throws for it too.
    if (ticks_ == INT64_MIN) throw std::overflow_error("TimeSpan overflowed");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &result))
        throw std::overflow_error("TimeSpan overflowed");
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t result = 0;
    // Subtracts directly instead of adding Negate(), which would throw for MinValue even when the
    // result fits: -1 tick minus MinValue is MaxValue.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result))
        throw std::overflow_error("TimeSpan overflowed");
    return TimeSpan(result);
}

std::string TimeSpan::ToString() const {
    return ToString("c");
}

std::string TimeSpan::ToString(std::string_view format) const {
    // Work on the magnitude; INT64_MIN's magnitude still fits in unsigned.
    const bool negative = ticks_ < 0;
    const std::uint64_t magnitude = negative
                                        ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(ticks_)
                                        : static_cast<std::uint64_t>(ticks_);
    const auto days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto rest = static_cast<std::int64_t>(magnitude % TicksPerDay);
    // With 937,840,050,000 ticks the fields are 1 day, 2 h, 3 min, 4 s and a fraction of 50,000
    // ticks. Since rest is under a day, hours need no modulo.
    const std::int64_t hours = rest / TicksPerHour;
    const std::int64_t minutes = rest / TicksPerMinute % 60;
    const std::int64_t seconds = rest / TicksPerSecond % 60;
    const std::int64_t fraction = rest % TicksPerSecond;

    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = negative ? "-" : "";
        if (days != 0) out += std::to_string(days) + ".";
        out += Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) out += "." + Padded(fraction, 7);
        return out;
    }
    if (format == "g") {
        std::string out = negative ? "-" : "";
        if (days != 0) out += std::to_string(days) + ":";
        out += std::to_string(hours) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) {
            // Padding has to come before trimming: 50,000 ticks is "0050000", cut to "005";
            // without the leading zeros it would read as .5. A nonzero fraction keeps the loop
            // from emptying the string.
            std::string f = Padded(fraction, 7);
            while (f.back() == '0') f.pop_back();
            out += "." + f;
        }
        return out;
    }
    if (format == "G") {
        return (negative ? "-" : "") + std::to_string(days) + ":" + Padded(hours, 2) + ":" +
               Padded(minutes, 2) + ":" + Padded(seconds, 2) + "." + Padded(fraction, 7);
    }
    // A lone field letter goes on as a custom format; other single characters stop here. Without
    // this, "%" alone would give an empty text.
    if (format.size() == 1 && format[0] != 'd' && format[0] != 'h' && format[0] != 'm' && format[0] != 's' &&
        format[0] != 'f' && format[0] != 'F')
        BadFormat(format);

    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        const int n = RunLength(format, i);
        switch (c) {
            case 'd':
                // The largest magnitude is 10,675,199 days, so eight digits are enough.
                if (n > 8) BadFormat(format);
                out += Padded(days, n);
                i += static_cast<size_t>(n);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2) BadFormat(format);
                std::int64_t v = c == 'h' ? hours : c == 'm' ? minutes : seconds;
                out += Padded(v, n);
                i += static_cast<size_t>(n);
                break;
            }
            case 'f':
            case 'F': {
                if (n > 7) BadFormat(format);
                // Digits are cut, not rounded: 9,999,999 ticks with "ff" gives "99". F can trim
                // down to nothing, and an escaped point before it stays in the text.
                std::string f = Padded(fraction, 7).substr(0, static_cast<size_t>(n));
                if (c == 'F')
                    while (!f.empty() && f.back() == '0') f.pop_back();
                out += f;
                i += static_cast<size_t>(n);
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat(format);
                out.push_back(format[i + 1]);
                i += 2;
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) BadFormat(format);
                out.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '%':
                ++i;
                break;
            // Separators need quoting or escaping: "hh:mm" fails at the colon.
            default:
                BadFormat(format);
        }
    }
    return out;
}

}  // namespace engine
