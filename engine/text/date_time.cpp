/*
 * Converts between a tick count since 0001-01-01 and calendar fields, zones and text. A value is
 * one tick count plus a kind, so fields such as the year are worked out on demand by GetDateParts,
 * and DateToTicks goes the other way. Formatting and parsing share one pattern language: a
 * one-letter format is first expanded by StandardPattern, then FormatCustom writes from the
 * pattern or Parser walks the text along it. Current time and local offset come from two
 * process-wide hooks, which fall back to the system while empty. Conversions to and from local
 * time go through LocalOffsetAt, so a replaced offset also affects formatting and parsing.
 */
#include "engine/text/date_time.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/text/format_exception.h"
#include "engine/text/format_parts.h"

namespace engine {

namespace {

// Days of the year before each month, with the year's total as a thirteenth entry. The extra entry
// lets DaysInMonth subtract neighbours for December too, and it ends the month search in
// GetDateParts.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Lengths of the Gregorian cycles, leap days included: 400 × 365 + 97, 100 × 365 + 24 and 4 × 365
// + 1. The 100-year figure is for a century whose last year is not a leap year; the fourth century
// of a cycle is one day longer, which GetDateParts corrects for.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because the formatter indexes this table with the value of DayOfWeek().
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The separators are quoted so that they stand for themselves. The seven "f" always write the full
// fraction, and the final K carries the kind, so a parsed value can get it back.
constexpr std::string_view kRoundTripFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
constexpr std::string_view kIsoFormat =
    "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK";  // the point goes with an empty fraction

// The month is tested before DaysInMonth is called, since that throws for a month outside 1 to 12;
// here a bad month must simply give false.
bool ValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month);
}

std::int64_t DateToTicks(int year, int month, int day) {
    if (!ValidDate(year, month, day)) throw std::out_of_range("Year, month or day is out of range");
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    std::int64_t y = year - 1;
    // Counts whole days before the date: 365 per full year, plus the leap days of those years,
    // plus the days before the month. For 2024-03-01, y is 2023, so 738395 + 505 - 20 + 5 + 60 + 1
    // - 1 = 738945.
    std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Accepts 0 to 23 hours and no leap second (60 throws), so the result is always less than a full
// day.
std::int64_t TimeToTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("Hour, minute or second is out of range");
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

struct DateParts {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

// Inverse of DateToTicks: peels off 400-, 100-, 4- and 1-year blocks, leaving n as the zero-based
// day of the year. Ticks must not be negative, which the DateTime constructors ensure.
DateParts GetDateParts(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    std::int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle would otherwise open a fifth century: day 146096 / 36524 is
    // 4. Holding it at 3 keeps that day as December 31 of the cycle's last year.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    std::int64_t y1 = n / 365;
    // Same correction for the last day of a leap year: day 1460 of a four-year block divides to 4,
    // but belongs to the fourth year as its day 365.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    DateParts parts{};
    parts.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    parts.dayOfYear = static_cast<int>(n) + 1;
    // The counters are zero-based, so y1 == 3 is a year divisible by 4, and y4 == 24 with it is a
    // century year. 1900 gives y100 == 2 and is no leap year; 2000 gives y100 == 3 and is one.
    bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= days[m]) ++m;
    parts.month = m;
    parts.day = static_cast<int>(n) - days[m - 1] + 1;
    return parts;
}

// Keeps zone shifts near the first or last representable moment inside the range, where the
// DateTime constructor would throw.
std::int64_t ClampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// Relies on system_clock counting from the Unix epoch; the cast to tenths of a microsecond drops
// finer digits.
DateTime SystemClock() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

// Asks the C library for the offset in force at that instant, in seconds east of UTC, so summer
// time is included. A time it cannot convert gets a zero offset. Callers here label the value Utc,
// so ToUnixTimeSeconds does not convert it through the local offset again.
TimeSpan SystemLocalOffset(DateTime utc) {
    std::int64_t seconds = utc.ToUnixTimeSeconds();
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return TimeSpan();
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

// Holds the replacement clock. Being a function-local static, it is constructed on first use, so
// it is ready even when called during another file's static initialisation.
DateTime::Clock& CurrentClock() {
    static DateTime::Clock clock;
    return clock;
}

DateTime::LocalOffset& CurrentLocalOffset() {
    static DateTime::LocalOffset offset;
    return offset;
}

std::int64_t UtcToLocalTicks(std::int64_t utcTicks) {
    return ClampTicks(utcTicks + DateTime::LocalOffsetAt(DateTime(utcTicks, DateTimeKind::Utc)).Ticks());
}

// Example with UTC+1 in winter and UTC+2 from 01:00 UTC on the change day: local 01:30 is looked
// up as 01:30 UTC and guesses +2, giving 23:30 UTC the day before. There the offset is +1, so the
// second step gives the right 00:30 UTC.
std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    // The offset belongs to the UTC instant; guess with the local reading, then correct once (zone changes).
    std::int64_t guess = DateTime::LocalOffsetAt(DateTime(localTicks, DateTimeKind::Utc)).Ticks();
    std::int64_t utc = ClampTicks(localTicks - guess);
    std::int64_t offset = DateTime::LocalOffsetAt(DateTime(utc, DateTimeKind::Utc)).Ticks();
    if (offset != guess) utc = ClampTicks(localTicks - offset);
    return utc;
}

using format_parts::Padded;
using format_parts::RunLength;

// Length 1 gives bare hours, 2 two-digit hours, and 3 or more adds minutes. An offset of minus
// five and a half hours becomes "-5", "-05" or "-05:30". The sign is taken off first so that hours
// and minutes are both split from a positive number.
std::string OffsetText(std::int64_t offsetTicks, int length) {
    std::string out = offsetTicks < 0 ? "-" : "+";
    std::int64_t minutesTotal = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    std::int64_t hours = minutesTotal / 60, minutes = minutesTotal % 60;
    if (length == 1) return out + std::to_string(hours);
    out += Padded(hours, 2);
    if (length >= 3) out += ":" + Padded(minutes, 2);
    return out;
}

// Custom format text for a standard one-letter format, or empty when there is none.
std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'O':
        case 'o':
            return kRoundTripFormat;
        case 'R':
        case 'r':
            // GMT is quoted text and converts nothing by itself; ToString turns a Local value into
            // UTC before using this pattern.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            // Callers read the empty pattern as "unknown letter": ToString and ParseExact throw,
            // TryParseExact returns false.
            return {};
    }
}

[[noreturn]] void BadFormat(std::string_view format) {
    throw FormatException("'" + std::string(format) + "' is not a valid date format");
}

// Goes through the pattern one run of equal characters at a time, the run's length choosing the
// form ("d", "dd", "ddd", "dddd"). Cases that do not consume a whole run, such as quotes and
// escapes, set next themselves.
std::string FormatCustom(const DateTime& value, std::string_view format) {
    const DateParts date = GetDateParts(value.Ticks());
    const std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        const int n = RunLength(format, i);
        size_t next = i + static_cast<size_t>(n);
        switch (c) {
            case 'd':
                if (n <= 2)
                    out += Padded(date.day, n);
                else
                    out += (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    out += Padded(date.month, n);
                else
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[date.month - 1];
                break;
            case 'y':
                // Up to two letters give the year within its century, more give the full year
                // padded to the run: 2005 is "5", "05" and "2005" for "y", "yy" and "yyyy".
                out += n <= 2 ? Padded(date.year % 100, n) : Padded(date.year, n);
                break;
            case 'h': {
                // On the 12-hour clock both midnight and noon read 12, so a remainder of 0 is
                // replaced.
                int h = value.Hour() % 12;
                out += Padded(h == 0 ? 12 : h, n > 2 ? 2 : n);
                break;
            }
            case 'H':
                out += Padded(value.Hour(), n > 2 ? 2 : n);
                break;
            case 'm':
                out += Padded(value.Minute(), n > 2 ? 2 : n);
                break;
            case 's':
                out += Padded(value.Second(), n > 2 ? 2 : n);
                break;
            case 'f':
            case 'F': {
                if (n > 7) BadFormat(format);
                // Pads to seven digits before cutting, so leading zeros survive: 50000 ticks are
                // "0050000", and "fff" gives "005". Digits are cut off, not rounded, so a fraction
                // never carries into the seconds.
                std::string f = Padded(fraction, 7).substr(0, static_cast<size_t>(n));
                if (c == 'F') {
                    while (!f.empty() && f.back() == '0') f.pop_back();
                    // An all-zero "F" part takes its decimal point with it.
                    if (f.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += f;
                break;
            }
            case 't': {
                const char* designator = value.Hour() < 12 ? "AM" : "PM";
                out += n == 1 ? std::string(1, designator[0]) : std::string(designator);
                break;
            }
            case 'z': {
                std::int64_t offset = 0;
                // Utc has offset zero by definition. An Unspecified value is taken as local time
                // here, whereas K below writes nothing for it.
                if (value.Kind() != DateTimeKind::Utc)
                    offset = value.Ticks() - LocalToUtcTicks(value.Ticks());
                out += OffsetText(offset, n > 3 ? 3 : n);
                break;
            }
            case 'K':
                if (value.Kind() == DateTimeKind::Utc)
                    out += "Z";
                else if (value.Kind() == DateTimeKind::Local)
                    out += OffsetText(value.Ticks() - LocalToUtcTicks(value.Ticks()), 3);
                // K is a complete item by itself, so it advances by one character whatever the
                // run's length.
                next = i + 1;
                break;
            case 'g':
                out += "A.D.";
                break;
            case ':':
            case '/':
                out.push_back(c);
                next = i + 1;
                break;
            case '\'':
            case '"': {
                // Quoted text ends at the next quote of the same sort, so the other sort may
                // appear inside it. A quote that is never closed makes the format invalid.
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) BadFormat(format);
                out.append(format.substr(i + 1, end - i - 1));
                next = end + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat(format);
                out.push_back(format[i + 1]);
                next = i + 2;
                break;
            // Writes nothing. It lets a single custom letter be used alone: "d" is the standard
            // short date, while "%d" has two characters and gives just the day number.
            case '%':
                next = i + 1;
                break;
            default:
                out.push_back(c);
                next = i + 1;
                break;
        }
        i = next;
    }
    return out;
}

// Folds ASCII letters alone and ignores the process locale, which suffices for the English names
// compared here.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Matches a text against a pattern in two stages: Walk collects fields, Assemble checks them and
// builds the value. Position and fields are never reset, so each object serves one Run. Mismatches
// are reported by false rather than by throwing, and pos_ never passes the end of the text, which
// keeps the substr calls valid.
class Parser {
  public:
    Parser(std::string_view text, std::string_view format) : text_(text), format_(format) {}

    bool Run(DateTimeStyles styles, DateTime& result) {
        if (!Walk()) return false;
        // The pattern must account for the whole text; leftover characters, even blanks, are a
        // mismatch.
        if (pos_ != text_.size()) return false;
        return Assemble(styles, result);
    }

  private:
    // Stops after maxLen digits, which is what separates adjoining fields: "yyyyMMdd" reads
    // "20240301" as 2024, 03 and 01. The digits stay consumed when there are too few, since a
    // failure ends the whole parse.
    bool ReadDigits(int minLen, int maxLen, int& value) {
        int count = 0;
        value = 0;
        while (count < maxLen && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            const int digit = text_[pos_] - '0';
            // A long run ("yyyyyyyyyyy") must not overflow; a value this large is out of range anyway.
            value = value > (std::numeric_limits<int>::max() - digit) / 10 ? std::numeric_limits<int>::max()
                                                                           : value * 10 + digit;
            ++pos_;
            ++count;
        }
        return count >= minLen;
    }

    // A run of 1 means "one or two digits", a run of 2 exactly two.
    bool ReadNumber(int run, int& value) {
        return run == 1 ? ReadDigits(1, 2, value) : ReadDigits(2, 2, value);
    }

    bool ReadName(const char* const* names, int count, int& index) {
        for (int k = 0; k < count; ++k) {
            std::string_view name = names[k];
            // When less text is left than the name needs, substr returns a shorter piece and the
            // length test rejects it.
            if (EqualsIgnoreCase(text_.substr(pos_, name.size()), name)) {
                pos_ += name.size();
                index = k;
                return true;
            }
        }
        return false;
    }

    // Unlike names, literal text must match exactly, including case. An empty literal matches
    // without consuming text.
    bool Expect(std::string_view literal) {
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }

    // Reads a sign and hours, plus a colon and minutes for a run of 3. "-05:30" is stored as minus
    // 19800 seconds' worth of ticks; Assemble subtracts it to reach UTC.
    bool ReadOffset(int run) {
        if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) return false;
        bool negative = text_[pos_++] == '-';
        int hours = 0, minutes = 0;
        if (!(run == 1 ? ReadDigits(1, 2, hours) : ReadDigits(2, 2, hours))) return false;
        if (run >= 3 && (!Expect(":") || !ReadDigits(2, 2, minutes))) return false;
        if (hours > 14 || minutes > 59) return false;
        std::int64_t ticks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
        hasOffset_ = true;
        offsetTicks_ = negative ? -ticks : ticks;
        return true;
    }

    bool Walk() {
        for (size_t i = 0; i < format_.size();) {
            const char c = format_[i];
            const int n = RunLength(format_, i);
            size_t next = i + static_cast<size_t>(n);
            int v = 0;
            switch (c) {
                case 'd':
                    if (n <= 2) {
                        if (!ReadNumber(n, v)) return false;
                        day_ = v;
                    } else if (!ReadName(n == 3 ? kDayAbbreviations : kDayNames, 7, v)) {
                        return false;
                    }
                    break;
                case 'M':
                    if (n <= 2) {
                        if (!ReadNumber(n, v)) return false;
                    } else if (ReadName(n == 3 ? kMonthAbbreviations : kMonthNames, 12, v)) {
                        // ReadName returns a zero-based index, while months count from 1.
                        ++v;
                    } else {
                        return false;
                    }
                    month_ = v;
                    break;
                case 'y':
                    if (n <= 2) {
                        if (!ReadNumber(n, v)) return false;
                        // Two-digit years fall in 1950 to 2049: "49" is 2049 and "50" is 1950.
                        v += v < 50 ? 2000 : 1900;
                    } else if (!ReadDigits(n, n, v)) {
                        return false;
                    }
                    year_ = v;
                    break;
                case 'h':
                case 'H':
                    if (!ReadNumber(n > 2 ? 2 : n, hour_)) return false;
                    // Remembers that the hour came from a 12-hour clock; Assemble applies AM or PM
                    // later because the designator may follow the hour or precede it.
                    if (c == 'h') hour12_ = true;
                    break;
                case 'm':
                    if (!ReadNumber(n > 2 ? 2 : n, minute_)) return false;
                    break;
                case 's':
                    if (!ReadNumber(n > 2 ? 2 : n, second_)) return false;
                    break;
                case 'f':
                case 'F': {
                    if (n > 7) return false;
                    size_t start = pos_;
                    // "f" demands exactly n digits, while "F" takes from none up to n, mirroring
                    // the zeros that formatting drops.
                    if (!ReadDigits(c == 'f' ? n : 0, n, v)) return false;
                    int digits = static_cast<int>(pos_ - start);
                    std::int64_t f = v;
                    // Scales what was read to seven digits, the unit of one tick: "25" has two
                    // digits and is multiplied by ten five times, giving 2500000 ticks, a quarter
                    // of a second.
                    for (int k = digits; k < 7; ++k) f *= 10;
                    fraction_ = f;
                    break;
                }
                case 't': {
                    if (pos_ >= text_.size()) return false;
                    char a = text_[pos_];
                    if (a != 'A' && a != 'a' && a != 'P' && a != 'p') return false;
                    ++pos_;
                    if (n >= 2) {
                        if (pos_ >= text_.size() || (text_[pos_] != 'M' && text_[pos_] != 'm')) return false;
                        ++pos_;
                    }
                    pm_ = (a == 'P' || a == 'p') ? 1 : 0;
                    break;
                }
                case 'z':
                    if (!ReadOffset(n > 3 ? 3 : n)) return false;
                    break;
                case 'K':
                    next = i + 1;
                    // The zone is optional here. With neither "Z" nor a sign, hasOffset_ stays
                    // false and the text counts as having no zone. "Z" is remembered apart from
                    // "+00:00" because RoundtripKind treats them differently.
                    if (pos_ < text_.size() && text_[pos_] == 'Z') {
                        ++pos_;
                        hasOffset_ = true;
                        zulu_ = true;
                        offsetTicks_ = 0;
                    } else if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                        if (!ReadOffset(3)) return false;
                    }
                    break;
                case '\'':
                case '"': {
                    size_t end = format_.find(c, i + 1);
                    if (end == std::string_view::npos) return false;
                    if (!Expect(format_.substr(i + 1, end - i - 1))) return false;
                    next = end + 1;
                    break;
                }
                case '\\':
                    if (i + 1 >= format_.size() || !Expect(format_.substr(i + 1, 1))) return false;
                    next = i + 2;
                    break;
                case '%':
                    next = i + 1;
                    break;
                default:
                    next = i + 1;
                    // The decimal point is optional before an "F" run, matching how FormatCustom
                    // removes it. For "ss.FFFFFFFK" and a text ending in "12Z", the point and the
                    // seven "F" are skipped and the walk goes on at K.
                    if (c == '.' && i + 1 < format_.size() && format_[i + 1] == 'F' &&
                        (pos_ >= text_.size() || text_[pos_] != '.')) {
                        next = i + 1 + static_cast<size_t>(RunLength(format_, i + 1));  // no fraction given
                        break;
                    }
                    if (!Expect(std::string_view(&format_[i], 1))) return false;
                    break;
            }
            i = next;
        }
        return true;
    }

    // Fills in missing fields, applies AM or PM, checks ranges and settles the kind. The result is
    // written on success alone.
    bool Assemble(DateTimeStyles styles, DateTime& result) {
        int year = year_, month = month_, day = day_;
        // A pattern with no date fields, such as "HH:mm", means today by the local clock. If at
        // least one date field was read, the others become 1, so February 29 without a year is
        // refused: year 1 is not a leap year.
        if (year < 0 && month < 0 && day < 0) {
            DateTime today = DateTime::Today();
            year = today.Year();
            month = today.Month();
            day = today.Day();
        }
        if (year < 0) year = 1;
        if (month < 0) month = 1;
        if (day < 0) day = 1;
        int hour = hour_;
        if (hour12_) {
            if (hour < 1 || hour > 12) return false;
            // 12 AM is hour 0, 12 PM stays 12, and 1 PM becomes 13. Without a designator the hour
            // is kept as read.
            if (pm_ == 0 && hour == 12) hour = 0;
            if (pm_ == 1 && hour < 12) hour += 12;
        }
        // Must come before the tick conversions, which throw on bad values, while a parse has to
        // answer false. Lower limits of the time need no test because digits cannot give a
        // negative number.
        if (!ValidDate(year, month, day) || hour > 23 || minute_ > 59 || second_ > 59) return false;
        std::int64_t ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute_, second_) + fraction_;

        // A text without a zone stays Unspecified, unless UTC was asked for; then it is read as
        // local time and converted.
        if (!hasOffset_) {
            if (styles == DateTimeStyles::AdjustToUniversal)
                result = DateTime(ticks, DateTimeKind::Local).ToUniversalTime();
            else
                result = DateTime(ticks, DateTimeKind::Unspecified);
            return true;
        }
        std::int64_t utc = ticks - offsetTicks_;
        // The shift can leave the range even for a valid date: 0001-01-01 00:00 at "+02:00" lies
        // before the first tick. Checking here prevents the constructor from throwing.
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        // With RoundtripKind, "Z" yields Utc but a numeric offset yields a Local value for the
        // same instant, even when the offset is "+00:00".
        if (styles == DateTimeStyles::AdjustToUniversal || (styles == DateTimeStyles::RoundtripKind && zulu_))
            result = DateTime(utc, DateTimeKind::Utc);
        else
            result = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
        return true;
    }

    std::string_view text_;
    std::string_view format_;
    size_t pos_ = 0;
    // -1 marks a date field that was not given, as distinct from a typed zero, which must fail
    // ValidDate.
    int year_ = -1, month_ = -1, day_ = -1;
    int hour_ = 0, minute_ = 0, second_ = 0;
    std::int64_t fraction_ = 0;
    bool hour12_ = false;
    int pm_ = -1;
    bool hasOffset_ = false;
    bool zulu_ = false;
    std::int64_t offsetTicks_ = 0;
};

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) throw std::out_of_range("Millisecond is out of range");
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

// The result is labelled Utc whatever kind an installed clock returns, so that clock must supply
// UTC readings.
DateTime DateTime::UtcNow() {
    const Clock& clock = CurrentClock();
    DateTime now = clock ? clock() : SystemClock();
    return SpecifyKind(now, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Checks the month but not the year, so callers that need a year from 1 to 9999 test it
// themselves.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw std::out_of_range("Month is out of range");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    // The limits are applied to the seconds before multiplying, so a huge input is refused instead
    // of overflowing. Negative seconds are valid back to year 1.
    constexpr std::int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < kMin || seconds > kMax) throw std::out_of_range("Unix time out of range");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

// Each of these getters splits the ticks afresh; code here that needs several fields together,
// such as AddMonths, calls GetDateParts once instead.
int DateTime::Year() const {
    return GetDateParts(ticks_).year;
}
int DateTime::Month() const {
    return GetDateParts(ticks_).month;
}
int DateTime::Day() const {
    return GetDateParts(ticks_).day;
}
int DateTime::DayOfYear() const {
    return GetDateParts(ticks_).dayOfYear;
}

// Day number 738945 (2024-03-01) gives 738946 % 7 = 5, Friday. The added 1 moves day zero, a
// Monday, to index 1, since Sunday is 0.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    std::int64_t utc = kind_ == DateTimeKind::Utc ? ticks_ : ToUniversalTime().ticks_;
    std::int64_t delta = utc - UnixEpochTicks;
    std::int64_t seconds = delta / TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so times before 1970 are rounded down by hand: one tick
    // before the epoch is second -1, not 0.
    if (delta % TimeSpan::TicksPerSecond < 0) --seconds;
    return seconds;
}

// Range check for tick arithmetic: both a 64-bit overflow and a result outside the calendar throw.
// The kind is carried over.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(ticks_, ticks, &result) || result < 0 || result > MaxTicks)
        throw std::out_of_range("The added or subtracted value results in an unrepresentable DateTime");
    return DateTime(result, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const {
    return Add(TimeSpan::FromMilliseconds(value));
}
DateTime DateTime::AddSeconds(double value) const {
    return Add(TimeSpan::FromSeconds(value));
}
DateTime DateTime::AddMinutes(double value) const {
    return Add(TimeSpan::FromMinutes(value));
}
DateTime DateTime::AddHours(double value) const {
    return Add(TimeSpan::FromHours(value));
}
DateTime DateTime::AddDays(double value) const {
    return Add(TimeSpan::FromDays(value));
}

// Moves by calendar months, keeping the time of day and kind. A day the target month lacks becomes
// its last day: January 31, 2024 plus one month is February 29.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("Months out of range");
    DateParts p = GetDateParts(ticks_);
    int index = p.month - 1 + months;
    // Subtracting 11 makes the division round down for negative indexes. From January 2024, minus
    // one month gives index -1, so (-1 - 11) / 12 = -1: the year is 2023 and the month -1 + 12 + 1
    // = 12.
    int year = p.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    int month = index - (year - p.year) * 12 + 1;
    if (year < 1 || year > 9999) throw std::out_of_range("The result is an unrepresentable DateTime");
    int day = std::min(p.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

// The limit keeps years * 12 within what AddMonths accepts. February 29 plus one year becomes
// February 28 through its day rule.
DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("Years out of range");
    return AddMonths(years * 12);
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The smallest 64-bit number has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == INT64_MIN) throw std::out_of_range("The result is an unrepresentable DateTime");
    return AddTicks(-span.Ticks());
}

// An Unspecified value is taken as local time here but as UTC in ToLocalTime, so converting one
// there and back does not cancel out.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocalTicks(ticks_), DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    return FormatCustom(*this, StandardPattern('G'));
}

// A single character is always a standard format and throws when unknown; longer formats are
// custom patterns. R alone needs a conversion first, because its text claims GMT.
std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    if (format.size() == 1) {
        std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) BadFormat(format);
        DateTime value = *this;
        if ((format[0] == 'R' || format[0] == 'r') && kind_ == DateTimeKind::Local) value = ToUniversalTime();
        return FormatCustom(value, pattern);
    }
    return FormatCustom(*this, format);
}

std::string DateTime::ToIsoString() const {
    return FormatCustom(*this, kIsoFormat);
}

// Parses into a separate result, so the caller's value is untouched on failure. An empty or
// unknown one-letter format also gives false instead of throwing.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& value,
                             DateTimeStyles styles) {
    if (format.empty()) return false;
    if (format.size() == 1) {
        format = StandardPattern(format[0]);
        if (format.empty()) return false;
    }
    Parser parser(text, format);
    DateTime result;
    if (!parser.Run(styles, result)) return false;
    value = result;
    return true;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    // The format is checked before the text so that a bad format and a text that does not match it
    // get different messages.
    if (format.empty() || (format.size() == 1 && StandardPattern(format[0]).empty())) BadFormat(format);
    DateTime value;
    if (!TryParseExact(text, format, value, styles))
        throw FormatException("'" + std::string(text) + "' does not match the date format '" +
                              std::string(format) + "'");
    return value;
}

DateTime DateTime::ParseRoundTrip(std::string_view text) {
    return ParseExact(text, kRoundTripFormat, DateTimeStyles::RoundtripKind);
}

bool DateTime::TryParseRoundTrip(std::string_view text, DateTime& value) {
    return TryParseExact(text, kRoundTripFormat, value, DateTimeStyles::RoundtripKind);
}

// Differs from TryParseRoundTrip in the fraction: this accepts zero to seven digits and a missing
// point, while that one requires all seven digits.
bool DateTime::TryParseIso(std::string_view text, DateTime& value) {
    return TryParseExact(text, kIsoFormat, value, DateTimeStyles::RoundtripKind);
}

// Returns the earlier clock so that a caller can put it back afterwards; installing an empty one
// returns to the system clock.
DateTime::Clock DateTime::SetClock(Clock clock) {
    Clock previous = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return previous;
}

DateTime::LocalOffset DateTime::SetLocalOffset(LocalOffset offset) {
    LocalOffset previous = std::move(CurrentLocalOffset());
    CurrentLocalOffset() = std::move(offset);
    return previous;
}

// Expects a UTC instant, since the offset of a zone depends on when it is asked for. The sign is
// positive east of UTC: local time is UTC plus this span.
TimeSpan DateTime::LocalOffsetAt(DateTime utc) {
    const LocalOffset& offset = CurrentLocalOffset();
    return offset ? offset(utc) : SystemLocalOffset(utc);
}

}  // namespace engine
