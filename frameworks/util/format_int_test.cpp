/*
 * Checks the short amount text from a table of values placed around the points where the suffix
 * changes, plus negatives and the largest int.
 */
#include "frameworks/util/format_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace Tovarin {
namespace {

TEST(FormatIntTest, GetPostfixCutsToTwoDecimalsWithSuffix) {
    struct Case {
        int value;
        const char* text;
    };
    // For 12345 the quotient 12.345 becomes 1234 whole hundredths, hence "12.34 k". Values from 1
    // to 999 keep the space before an empty suffix; zero has none.
    const Case cases[] = {
        {0, "0"},
        {1, "1 "},
        {999, "999 "},
        {-5, "-5 "},
        {-5000, "-5000 "},  // every negative value is written whole
        {1000, "1.00 k"},
        {1500, "1.50 k"},
        {1999, "1.99 k"},  // cut, not rounded
        {12345, "12.34 k"},
        {999999, "999.99 k"},
        {1000000, "1.00 M"},
        {1500000, "1.50 M"},
        {2500000, "2.50 M"},
        {2000000000, "2000.00 M"},  // no step above millions
        {INT_MAX, "2147.48 M"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatInt::GetPostfix(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace Tovarin
