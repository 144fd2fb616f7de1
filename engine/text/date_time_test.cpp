/*
 * These tests pin down date arithmetic, formatting, parsing, and the clock and zone hooks, with a
 * last group for the time span type. The DateTimeTest fixture swaps the process-wide clock and
 * local offset for functions that read its own fields, then puts the previous ones back, so "now"
 * and local time are fixed values that a test can change. Many cases share one tick value and
 * check it from both sides: the text it produces, and the ticks and kind read back from that text.
 * Date equality ignores the kind, so kinds are checked separately where they matter.
 */
#include "engine/text/date_time.h"

#include <gtest/gtest.h>

#include "engine/text/format_exception.h"

namespace engine {
namespace {

// Local time is fixed for the whole test so results do not depend on the machine's zone.
class DateTimeTest : public ::testing::Test {
  protected:
    // Both functions capture this and read the fields at call time, so they are valid only while
    // the fixture object lives. TearDown has to uninstall them before googletest destroys the
    // fixture.
    void SetUp() override {
        previousOffset_ = DateTime::SetLocalOffset([this](DateTime) { return localOffset; });
        previousClock_ = DateTime::SetClock([this] { return now; });
    }
    void TearDown() override {
        DateTime::SetLocalOffset(previousOffset_);
        DateTime::SetClock(previousClock_);
    }

    // Three hours ahead of UTC at every instant, because the installed function ignores its
    // argument. With now at 15:28:46 UTC, local time is 18:28:46 on the same day.
    TimeSpan localOffset = TimeSpan(3, 0, 0);
    DateTime now = DateTime(2026, 12, 27, 15, 28, 46, DateTimeKind::Utc);

  private:
    DateTime::LocalOffset previousOffset_;
    DateTime::Clock previousClock_;
};

// The value ends in a zero tick digit: the fraction is 1234560 in 100 ns units. "O" therefore
// prints a trailing 0 that ToIsoString drops.
constexpr std::int64_t kSample = 639'339'821'261'234'560;  // 2026-12-27T15:28:46.123456

TEST_F(DateTimeTest, CalendarComponents) {
    DateTime t(kSample, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 27);
    EXPECT_EQ(t.Hour(), 15);
    EXPECT_EQ(t.Minute(), 28);
    EXPECT_EQ(t.Second(), 46);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(t.DayOfYear(), 361);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2024, 3, 1).DayOfWeek(), DayOfWeek::Friday);
    // Adding months or years clamps the day instead of spilling into the next month: 29 February
    // 2024 plus a year is 28 February 2025, and 31 January minus two months is 30 November.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2026, 1, 31).AddMonths(1), DateTime(2026, 2, 28));
    EXPECT_EQ(DateTime(2026, 1, 31).AddMonths(-2), DateTime(2025, 11, 30));
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'800'000'000).ToUnixTimeSeconds(), 1'800'000'000);
}

TEST_F(DateTimeTest, RoundTripFormatKeepsTicksAndKind) {
    struct Case {
        DateTimeKind kind;
        const char* text;
    };
    const Case cases[] = {
        {DateTimeKind::Utc, "2026-12-27T15:28:46.1234560Z"},
        {DateTimeKind::Unspecified, "2026-12-27T15:28:46.1234560"},
        {DateTimeKind::Local, "2026-12-27T15:28:46.1234560+03:00"},
    };
    // Ticks hold the wall-clock time of the kind, so all three texts show 15:28:46. The "+03:00"
    // row gets the same ticks back only because its offset equals the fixture's local offset.
    for (const Case& c : cases) {
        DateTime t(kSample, c.kind);
        EXPECT_EQ(t.ToString("O"), c.text);
        DateTime back = DateTime::ParseRoundTrip(c.text);
        EXPECT_EQ(back.Ticks(), kSample) << c.text;
        EXPECT_EQ(back.Kind(), c.kind) << c.text;
    }
    EXPECT_EQ(DateTime().ToString("O"), "0001-01-01T00:00:00.0000000");
    DateTime parsed;
    EXPECT_FALSE(DateTime::TryParseRoundTrip("2026-12-27T15:28:46.123Z", parsed));  // "O" has 7 digits
}

TEST_F(DateTimeTest, ParseExactWithOffsetGivesLocalTimeOfThatInstant) {
    DateTime t = DateTime::ParseExact("2026-12-27T10:28:46.123456-05:00", "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz");
    EXPECT_EQ(t.Kind(), DateTimeKind::Local);
    // 10:28:46 at -05:00 is 15:28:46 UTC, which is kSample; adding the local three hours gives the
    // 18 checked next.
    EXPECT_EQ(t.ToUniversalTime().Ticks(), kSample);
    EXPECT_EQ(t.Hour(), 18);  // local zone is +03:00
    DateTime utc = DateTime::ParseExact("2026-12-27T10:28:46.123456-05:00", "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz",
                                        DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), kSample);
}

TEST_F(DateTimeTest, ParseExactRejectsTextsThatDoNotMatch) {
    const char* format = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";
    const char* bad[] = {
        "2026-1-27T10:28:46.123456-05:00",    // MM needs two digits
        "2026-12-27T10:28:46.12345-05:00",    // ffffff needs six
        "2026-12-27T10:28:46.123456",         // no offset
        "2026-12-27T10:28:46.123456-05:00x",  // trailing text
        "2026-02-30T10:28:46.123456-05:00",   // no such day
        "2026-12-27T24:28:46.123456-05:00",   // no such hour
        "2026-12-27 10:28:46.123456-05:00",   // literal T missing
        "2026-12-27T10:28:46.123456-15:00",   // offset beyond 14 hours
    };
    for (const char* text : bad) {
        DateTime t;
        EXPECT_FALSE(DateTime::TryParseExact(text, format, t)) << text;
    }
    EXPECT_THROW(DateTime::ParseExact("nope", format), FormatException);
    // Digit runs longer than an int holds are refused, not overflowed.
    DateTime t;
    // The second text starts with 2147483648, one more than the largest 32-bit int.
    EXPECT_FALSE(DateTime::TryParseExact("444444888888899999", "yyyyyyyyyyyyyyyyyy", t));
    EXPECT_FALSE(DateTime::TryParseExact("2147483648-01-01", "yyyyyyyyyy-MM-dd", t));
}

TEST_F(DateTimeTest, ParseExactFormatsTable) {
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
    };
    // Only ticks are compared, so the kind of the parsed value does not matter here. In the
    // 12-hour rows, 3 PM becomes hour 15 and 12 AM becomes hour 0. The row without a date relies
    // on the fixture's clock: its local day is 27 December, but a now of 21:00 UTC or later would
    // move it to the 28th.
    const Case cases[] = {
        {"2026:12:27", "yyyy:MM:dd", DateTime(2026, 12, 27)},
        {"2026-12-27 09:05:03", "yyyy-MM-dd HH:mm:ss", DateTime(2026, 12, 27, 9, 5, 3)},
        {"7/4/26 3:05 PM", "M/d/yy h:mm tt", DateTime(2026, 7, 4, 15, 5, 0)},
        {"12:00 AM", "hh:mm tt", DateTime(2026, 12, 27, 0, 0, 0)},  // no date: today (local)
        {"2026-12-27T15:28:46", "yyyy-MM-ddTHH:mm:ss.FFF", DateTime(2026, 12, 27, 15, 28, 46)},
        {"27 Dec 2026", "dd MMM yyyy", DateTime(2026, 12, 27)},
    };
    for (const Case& c : cases) {
        DateTime t;
        // ASSERT ends the test on a failed parse, so the next line never compares a value that was
        // not parsed.
        ASSERT_TRUE(DateTime::TryParseExact(c.text, c.format, t)) << c.text;
        EXPECT_EQ(t.Ticks(), c.expected.Ticks()) << c.text;
    }
    DateTime iso;
    ASSERT_TRUE(DateTime::TryParseIso("2026-12-27T15:28:46.5Z", iso));
    EXPECT_EQ(iso, DateTime(2026, 12, 27, 15, 28, 46, 500));
    EXPECT_EQ(iso.Kind(), DateTimeKind::Utc);
    ASSERT_TRUE(DateTime::TryParseIso("0001-01-01T00:00:00", iso));
    EXPECT_EQ(iso.Ticks(), 0);
    EXPECT_EQ(iso.Kind(), DateTimeKind::Unspecified);
    ASSERT_TRUE(DateTime::TryParseIso("2026-12-27T18:28:46+03:00", iso));
    EXPECT_EQ(iso.Kind(), DateTimeKind::Local);
    EXPECT_EQ(iso.ToUniversalTime(), DateTime(2026, 12, 27, 15, 28, 46));
    // Eight fraction digits are finer than a tick, and the text is refused rather than cut to
    // seven.
    EXPECT_FALSE(DateTime::TryParseIso("2026-12-27T15:28:46.12345678Z", iso));
}

TEST_F(DateTimeTest, CustomAndStandardFormatsTable) {
    DateTime t(kSample, DateTimeKind::Utc);
    struct Case {
        const char* format;
        const char* expected;
    };
    // The "zzz" row gives +00:00 because the value is UTC, even though the local offset is three
    // hours. In the last row the quotes keep the t of "at" from being read as the AM/PM token, and
    // the backslash makes the second h a literal.
    const Case cases[] = {
        {"yyyy:MM:dd", "2026:12:27"},
        {"yyyy-MM-dd HH:mm:ss", "2026-12-27 15:28:46"},
        {"ddd, d MMMM yy", "Sun, 27 December 26"},
        {"hh:mm tt", "03:28 PM"},
        {"HH:mm:ss.fff", "15:28:46.123"},
        {"s", "2026-12-27T15:28:46"},
        {"zzz", "+00:00"},
        {"'at' H\\h", "at 15h"},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ToString(c.format), c.expected) << c.format;
    // F digits drop trailing zeros, and with a zero fraction the "." before them goes too.
    EXPECT_EQ(DateTime(2026, 12, 27, 15, 28, 46).ToString("HH:mm:ss.FFF"), "15:28:46");
    EXPECT_EQ(DateTime(kSample, DateTimeKind::Utc).ToIsoString(), "2026-12-27T15:28:46.123456Z");
    EXPECT_EQ(DateTime().ToIsoString(), "0001-01-01T00:00:00");
    EXPECT_EQ(t.ToString(), "12/27/2026 15:28:46");
    // A single letter is looked up as a standard format, and Q is not one.
    EXPECT_THROW(t.ToString("Q"), FormatException);
}

TEST_F(DateTimeTest, ClockAndZoneHooks) {
    EXPECT_EQ(DateTime::UtcNow(), now);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    DateTime local = DateTime::Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 18);
    EXPECT_EQ(local.ToUniversalTime(), now);
    // The installed clock reads this field on each call, so assigning to it moves time without
    // another SetClock.
    now = now.AddDays(1);
    EXPECT_EQ(DateTime::UtcNow().Day(), 28);
}

TEST(TimeSpanTest, ComponentsArithmeticAndText) {
    TimeSpan left = DateTime(2026, 1, 1, 5, 7, 9) - DateTime(2026, 1, 1);
    EXPECT_EQ(left.Hours(), 5);
    EXPECT_EQ(left.Minutes(), 7);
    EXPECT_EQ(left.Seconds(), 9);
    EXPECT_DOUBLE_EQ(left.TotalSeconds(), 5 * 3600 + 7 * 60 + 9);
    TimeSpan back = -left;
    // The sign is carried by the components: the negated 5:07:09 has -5 hours, not -6 with
    // positive minutes.
    EXPECT_EQ(back.Hours(), -5);
    EXPECT_LT(back.TotalSeconds(), 0);
    // The custom format leaves out the day, while the default text puts it in front as "1.".
    EXPECT_EQ(TimeSpan(1, 2, 3, 4).ToString("hh\\:mm\\:ss"), "02:03:04");
    EXPECT_EQ(TimeSpan(1, 2, 3, 4).ToString(), "1.02:03:04");
    EXPECT_EQ(TimeSpan::FromSeconds(-1.5).ToString(), "-00:00:01.5000000");
    EXPECT_EQ(TimeSpan::FromSeconds(-1.5).ToString("g"), "-0:00:01.5");
    EXPECT_THROW(TimeSpan(1, 2, 3).ToString("hh:mm"), FormatException);  // ':' must be escaped
    // Fractional amounts round to whole milliseconds.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 60).Ticks(), 17 * TimeSpan::TicksPerMillisecond);
    // 0.0004 s is 0.4 ms, which rounds to zero, so the date does not move.
    EXPECT_EQ(DateTime(2026, 1, 1).AddSeconds(0.0004).Ticks(), DateTime(2026, 1, 1).Ticks());
    // Span overflow throws overflow_error, unlike a date leaving its range, which throws
    // out_of_range.
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
}

}  // namespace
}  // namespace engine
