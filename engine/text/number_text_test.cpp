/*
 * Pins the text conversions to exact results, so a change in accepted input, rounding or error
 * handling shows up as a mismatch. The larger tests walk a table of inputs and expected results,
 * and the parse tables also check the output variable for stray writes after a failure. One test
 * swaps the process-wide locale and has to put it back for the tests that follow.
 */
#include "engine/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <locale>

#include "engine/text/enum_names.h"
#include "engine/text/format_exception.h"
#include "engine/text/text_convert.h"

namespace engine {
namespace {

TEST(NumberText, ParsesIntegersStrictly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+5", true, 5},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"007", true, 7},
        {"2147483648", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"+-1", false, 0},
        {"1,000", false, 0},
        {"0x10", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a parser that wrote 0 or a partial number before failing would be
        // caught: "12a" must leave -99, not 12.
        int value = -99;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;  // a failed parse leaves the value alone
    }
    // The lowest value has a magnitude one above INT64_MAX, so reading the digits as a positive
    // int64 and negating afterwards would fail here.
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    std::uint32_t xp = 0;
    EXPECT_TRUE(TryParseInteger("4294967295", xp));
    EXPECT_FALSE(TryParseInteger("-1", xp));
}

TEST(NumberText, ParsesFloatsStrictly) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // The two range ends differ: "1e-50" is too small for a float and is accepted as 0, while
    // "1e50" is too large and fails instead of becoming infinity.
    const Case cases[] = {
        {"1.5", true, 1.5f}, {" -0.25\t", true, -0.25f}, {"1e3", true, 1000.0f}, {"2.5E-1", true, 0.25f},
        {".5", true, 0.5f},  {"5.", true, 5.0f},         {"+3", true, 3.0f},     {"1e-50", true, 0.0f},
        {"1,5", false, 0},   {"inf", false, 0},          {"1e", false, 0},       {"", false, 0},
        {"abc", false, 0},   {"1e50", false, 0},         {".", false, 0},        {"1.5f", false, 0},
    };
    for (const Case& c : cases) {
        float value = -99.0f;
        EXPECT_EQ(TryParseFloat(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99.0f) << c.text;
    }
    EXPECT_TRUE(std::isinf(ParseFloat("-Infinity")) && ParseFloat("-Infinity") < 0);
    EXPECT_TRUE(std::isnan(ParseDouble("NaN")));
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
}

TEST(NumberText, ParsesFlagsInAnyCase) {
    EXPECT_TRUE(ParseBool("True"));
    EXPECT_TRUE(ParseBool(" true "));
    EXPECT_FALSE(ParseBool("FALSE"));
    bool value = true;
    EXPECT_FALSE(TryParseBool("1", value));
    EXPECT_FALSE(TryParseBool("yes", value));
    EXPECT_TRUE(value);
}

TEST(NumberText, ParseErrorsNameTheText) {
    try {
        ParseInt("abc");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer");
    }
    EXPECT_THROW(ParseFloat("1,5"), FormatException);
    EXPECT_THROW(ParseBool("maybe"), FormatException);
}

TEST(NumberText, WritesShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    // Size alone does not choose the form: 1e7f becomes "1E+07", yet the larger 16777216.0f stays
    // in plain digits.
    const Case floats[] = {
        {0.1f, "0.1"},
        {3.0f, "3"},
        {-2.5f, "-2.5"},
        {1e7f, "1E+07"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1.5e-5f, "1.5E-05"},
        {0.0001f, "0.0001"},
        {0.0f, "0"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (const Case& c : floats) {
        EXPECT_EQ(FloatToString(c.value), c.text);
        EXPECT_EQ(ParseFloat(FloatToString(c.value)), c.value) << c.text;
    }
    EXPECT_EQ(DoubleToString(0.1), "0.1");
    EXPECT_EQ(DoubleToString(1e15), "1E+15");
    EXPECT_EQ(DoubleToString(123456789012345.0), "123456789012345");
    EXPECT_EQ(FloatToString(std::nanf("")), "NaN");
    EXPECT_EQ(FloatToString(-INFINITY), "-Infinity");
}

TEST(NumberText, FormatsNumbersWithStandardAndCustomFormats) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Halves go away from zero, so 0.125 with two decimals gives 0.13. Percent scales before
    // rounding: 0.256 becomes 25.6, then 26. In hex the width of the type counts, so -1 as a
    // four-byte int gives eight F digits.
    const Case cases[] = {
        {FormatNumber(5, "00"), "05"},
        {FormatNumber(123, "00"), "123"},
        {FormatNumber(42, "D4"), "0042"},
        {FormatNumber(-42, "D4"), "-0042"},
        {FormatNumber(1234567, "N0"), "1,234,567"},
        {FormatNumber(1234, "N"), "1,234.00"},
        {FormatNumber(7, "F2"), "7.00"},
        {FormatNumber(255, "X"), "FF"},
        {FormatNumber(-1, "X"), "FFFFFFFF"},
        {FormatNumber(255, "x4"), "00ff"},
        {FormatNumber(1234567, "#,##0"), "1,234,567"},
        {FormatNumber(0, "#"), ""},
        {FormatNumber(0, "0"), "0"},
        {FormatNumber(1.5f, "0.00"), "1.50"},
        {FormatNumber(2.5, "0"), "3"},
        {FormatNumber(0.125, "0.00"), "0.13"},
        {FormatNumber(-0.001, "0.00"), "0.00"},
        {FormatNumber(0.5, "#.##"), ".5"},
        {FormatNumber(7.0, "#.##"), "7"},
        {FormatNumber(1.99f, "0.00"), "1.99"},
        {FormatNumber(2000.0f, "0.00"), "2000.00"},
        {FormatNumber(1234.5678, "F2"), "1234.57"},
        {FormatNumber(1234.5, "N0"), "1,235"},
        {FormatNumber(0.256, "0%"), "26%"},
        {FormatNumber(12.3456, "E2"), "1.23E+001"},
        {FormatNumber(9.5, "'x'0"), "x10"},
        {FormatNumber(1.5f), "1.5"},
    };
    // The texts were made while the table was built, so an exception from one format ends the test
    // before this loop compares anything.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_THROW(FormatNumber(1, "Q"), FormatException);
    EXPECT_THROW(FormatNumber(1.5, "D2"), FormatException);
}

// A global locale with a decimal comma must not leak into any conversion.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character value 3 asks for groups of three digits, so locale-aware output would turn
    // 1234567 into "1.234.567".
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberText, IgnoresTheGlobalLocale) {
    // The locale owns the facet and deletes it with its last reference, so there is no delete
    // here.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    float value = 0;
    EXPECT_FALSE(TryParseFloat("1,5", value));
    EXPECT_EQ(FormatNumber(1.5f, "0.00"), "1.50");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_EQ(FloatToString(0.25f), "0.25");
    // The global locale outlives the test, and EXPECT checks carry on after a mismatch, so a
    // failed comparison above still gets here.
    std::locale::global(previous);
}

enum class Mode { Normal = 0, Hard = 1 };

}  // namespace

// A specialisation must sit in a namespace that encloses the template, so the unnamed namespace is
// closed before it and reopened afterwards.
template <>
struct EnumNames<Mode> {
    static constexpr EnumMember<Mode> members[] = {{Mode::Normal, "Normal"}, {Mode::Hard, "Hard"}};
};

namespace {

TEST(NumberText, ConvertsEnumerationsByName) {
    EXPECT_EQ(EnumToString(Mode::Hard), "Hard");
    EXPECT_EQ(EnumToString(static_cast<Mode>(7)), "7");
    EXPECT_EQ(ParseValue<Mode>("Hard"), Mode::Hard);
    EXPECT_EQ(ParseValue<Mode>("1"), Mode::Hard);
    Mode mode = Mode::Normal;
    // TryParseValue passes no ignoreCase, so letter case counts here; the direct call below turns
    // that off.
    EXPECT_FALSE(TryParseValue("hard", mode));
    EXPECT_TRUE(TryParseEnum("hard", mode, /*ignoreCase=*/true));
    EXPECT_EQ(mode, Mode::Hard);
    EXPECT_THROW(ParseValue<Mode>("Easy"), FormatException);
    EXPECT_EQ(ParseValue<int>(" 12 "), 12);
    // Text is copied as it stands, trailing space included, whereas the integer above drops the
    // white space around it.
    EXPECT_EQ(ParseValue<std::string>("as is "), "as is ");
}

}  // namespace
}  // namespace engine
