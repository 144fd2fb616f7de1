/*
 * Checks PassiveReward::Accrue with a table of spans and rates; the function is static, so no
 * mine, clock or wallet is needed.
 */
#include "meta/mine/passive_reward.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tovarin {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

struct AccrualCase {
    const char* name;
    double hours;
    int softInHour;
    int hardInHour;
    MineAccrual expected;
};

// Whole coins only, at most six hours, and rates near the int limit saturate instead of wrapping.
TEST(PassiveRewardAccrueTest, PaysWholeCoinsForAtMostSixHours) {
    // Five seconds at 600 an hour is about 0.83 of a coin, so nothing is available. A quarter hour
    // gives 150 soft, and 0.5 hard rounds down to 0. The huge rates times 6 exceed int and must
    // stop at its maximum.
    const AccrualCase cases[] = {
        {"half an hour", 0.5, 600, 2, {300, 1, true}},
        {"capped at six hours", 10, 600, 2, {3600, 12, true}},
        {"under one coin", 5.0 / 3600, 600, 2, {0, 0, false}},
        {"a clock behind the claim", -3, 600, 2, {0, 0, false}},
        {"coins but no whole gem", 0.25, 600, 2, {150, 0, true}},
        {"a huge soft rate", 6, kIntMax, 2, {kIntMax, 12, true}},
        {"a huge hard rate", 6, 600, kIntMax, {3600, kIntMax, true}},
    };
    for (const AccrualCase& c : cases) {
        // Adds the row's name to a failure message.
        SCOPED_TRACE(c.name);
        const MineAccrual got = PassiveReward::Accrue(c.hours, c.softInHour, c.hardInHour);
        EXPECT_EQ(got.soft, c.expected.soft);
        EXPECT_EQ(got.hard, c.expected.hard);
        EXPECT_EQ(got.available, c.expected.available);
    }
}

}  // namespace
}  // namespace Tovarin
