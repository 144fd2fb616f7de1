/*
 * Pins the arithmetic of the arena rewards: the rating gained by a win and the text of a reward
 * count, including the int limits.
 */
#include <gtest/gtest.h>

#include "meta/arena/arena_manager.h"

namespace Tovarin {
namespace {

TEST(ArenaRewardsTest, AWinGainsAtLeastSevenAndMoreAgainstStrongerOpponents) {
    struct Case {
        int difference;  // opponent - player
        int change;
    };
    // A difference of -449 gives 351 / 50 = 7 and -400 gives 400 / 50 = 8, while -1000 gives -4,
    // which is raised to 7.
    for (const Case& c : {Case{-1000, 7}, Case{-500, 7}, Case{-400, 8}, Case{200, 20}, Case{1000, 36},
                          Case{-449, 7}, Case{-399, 8}}) {
        SCOPED_TRACE(c.difference);
        EXPECT_EQ(ArenaManager::WinRatingChange(1000 + c.difference, 1000), c.change);
    }
    // Extreme ratings neither wrap nor fall below the least gain.
    EXPECT_EQ(ArenaManager::WinRatingChange(-2147483647, 2147483647), 7);
    // The difference alone is 4294967294, beyond int, so it has to be formed in a wider type.
    EXPECT_GT(ArenaManager::WinRatingChange(2147483647, -2147483647), 0);
}

TEST(ArenaRewardsTest, RowsReadPlusForGainsAndMinusOtherwise) {
    EXPECT_EQ(ArenaManager::RewardCountText(300), "+300");
    EXPECT_EQ(ArenaManager::RewardCountText(-5), "-5");
    EXPECT_EQ(ArenaManager::RewardCountText(0), "-0");
    // The smallest int has no positive counterpart, so its digits cannot come from negating it as
    // an int.
    EXPECT_EQ(ArenaManager::RewardCountText(-2147483647 - 1), "-2147483648");
}

}  // namespace
}  // namespace Tovarin
