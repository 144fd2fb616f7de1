#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/text/time_span.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// How parsing treats a zone in the text.
enum class DateTimeStyles {
    None,               // a text with "Z" or an offset gives the device's local time of that instant
    RoundtripKind,      // "Z" gives a UTC value, an offset a local one, no zone an unspecified one
    AdjustToUniversal,  // the result is UTC (a text without zone is taken as local time)
};

// A calendar date and time of day (proleptic Gregorian, years 1 to 9999) as 100 ns ticks since
// 0001-01-01T00:00:00, with a kind. Equality and order compare ticks only, whatever the kinds.
// Out-of-range results throw std::out_of_range.
class DateTime {
  public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // the empty date: 0001-01-01T00:00:00, unspecified
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    // The current time from the installed clock (the system clock unless a test replaced it).
    static DateTime UtcNow();
    static DateTime Now();    // UtcNow in local time
    static DateTime Today();  // Now's date, local

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);  // UTC

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    std::int64_t ToUnixTimeSeconds() const;  // of the UTC instant, rounded down

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    // Fractional amounts round to the nearest millisecond, like TimeSpan::FromSeconds.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // the day is clamped to the new month's length
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime Subtract(TimeSpan span) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Unspecified values count as local time for ToUniversalTime and as UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // "MM/dd/yyyy HH:mm:ss"
    std::string ToString() const;
    // Standard formats: "O"/"o" round trip ("2026-12-27T15:28:46.1234567Z": always 7 fraction digits, then
    // "Z" for UTC, "+hh:mm" for local, nothing for unspecified), "s" ("yyyy-MM-ddTHH:mm:ss"), "u", "R", "d",
    // "D", "t", "T", "g", "G", "f", "F", "M", "Y". Custom formats: d dd ddd dddd, M MM MMM MMMM, y yy yyy
    // yyyy yyyyy, h hh H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, z zz zzz, K, ':' and '/',
    // 'quoted' and \escaped literals; other characters stand for themselves. Invariant culture names.
    std::string ToString(std::string_view format) const;
    // ISO 8601 as saved records write it: seconds with up to seven fraction digits, trailing zeros
    // dropped, then the kind's zone designator ("2026-12-27T15:28:46.5Z", "0001-01-01T00:00:00").
    std::string ToIsoString() const;

    // Parses exactly the given format (the tokens above; "O" needs all 7 fraction digits; a literal "."
    // before F digits may be left out). A text without year, month and day takes today's date. Throws
    // engine::FormatException.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& value,
                              DateTimeStyles styles = DateTimeStyles::None);
    // "O" text, keeping the kind it names (DateTimeStyles::RoundtripKind).
    static DateTime ParseRoundTrip(std::string_view text);
    static bool TryParseRoundTrip(std::string_view text, DateTime& value);
    // What ToIsoString writes (fraction optional, 1 to 7 digits; zone optional), kind kept.
    static bool TryParseIso(std::string_view text, DateTime& value);

    // Test hooks. The clock answers the current UTC time; the offset function answers the local zone's
    // offset from UTC at a UTC instant. nullptr restores the system's. Both return the previous one.
    using Clock = std::function<DateTime()>;
    using LocalOffset = std::function<TimeSpan(DateTime utc)>;
    static Clock SetClock(Clock clock);
    static LocalOffset SetLocalOffset(LocalOffset offset);
    static TimeSpan LocalOffsetAt(DateTime utc);

  private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
