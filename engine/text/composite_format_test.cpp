/*
 * Checks Format by comparing finished strings and by expecting FormatException for malformed text.
 * The table test runs numbers, dates, spans, enums, widths and doubled braces through one loop,
 * while the second test holds texts that must be refused. The two enums differ in having a name
 * table or not, which decides how Format prints them.
 */
#include "engine/text/composite_format.h"

#include <gtest/gtest.h>

#include "engine/text/format_exception.h"

namespace engine {
namespace {

enum class Sex { Male = 0, Female = 1 };
enum Plain { PlainA = 4 };

}  // namespace

// With this table a Sex value prints as its member name; Plain has none, so PlainA prints as its
// number, 4.
template <>
struct EnumNames<Sex> {
    static constexpr EnumMember<Sex> members[] = {{Sex::Male, "Male"}, {Sex::Female, "Female"}};
};

namespace {

TEST(CompositeFormat, Table) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Each actual string is built while this array is initialised, so an exception from one Format
    // call ends the test before a single row is compared.
    const Case cases[] = {
        {Format("{0}: {1:00}", "Time", 5), "Time: 05"},
        {Format("{0:D4}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}", 2026, 12, 27, 9, 5, 3), "2026/12/27 09:05:03"},
        {Format("{0} {1:00}h:{2:00}m:{3:00}s", std::string("Reset in"), 5, 7, 9), "Reset in 05h:07m:09s"},
        {Format("{0}: {1:00}:{2:00}:{3:00}", "In", 0, 59, 123), "In: 00:59:123"},
        {Format("{{{0}}} {{x}}", 1), "{1} {x}"},
        {Format("{0,5}|{1,-4}|{2,3}", 42, "ab", "long"), "   42|ab  |long"},
        {Format("[{0}]", -7), "[-7]"},
        {Format("{0}", 1.5f), "1.5"},
        {Format("{0}", 0.1), "0.1"},
        {Format("{0}", 3.0f), "3"},
        {Format("{0}", true), "True"},
        {Format("{0:0.0}", 2.25), "2.3"},
        {Format("{0:0.00}", 1.99f), "1.99"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:F2}", 3), "3.00"},
        {Format("{0}/{1}", 3u, 10LL), "3/10"},
        {Format("{1}{0}{1}", 'a', "b"), "bab"},
        {Format("{0} {1}", Sex::Female, PlainA), "Female 4"},
        {Format("{0:yyyy-MM-dd}", DateTime(2026, 12, 27)), "2026-12-27"},
        {Format("{0:hh\\:mm\\:ss}", TimeSpan(1, 2, 3)), "01:02:03"},
        {Format("{0,6:0.0}|", 2.5f), "   2.5|"},
        {Format("no items"), "no items"},
        {Format("[{0}]", static_cast<const char*>(nullptr)), "[]"},
        {Format("{0,3}|", "\xC3\xA9"), "  \xC3\xA9|"},  // width counts characters
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(CompositeFormat, MalformedTextsThrow) {
    // Index 1 needs a second argument, and only one is given.
    EXPECT_THROW(Format("{1}", 1), FormatException);
    EXPECT_THROW(Format("{0", 1), FormatException);
    EXPECT_THROW(Format("a } b", 1), FormatException);
    EXPECT_THROW(Format("{a}", 1), FormatException);
    EXPECT_THROW(Format("{0,}", 1), FormatException);
    // The braces and index are well formed here; the letter after the colon is what gets refused.
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);
}

}  // namespace
}  // namespace engine
