/*
 * Checks the level stats with a table of cases, each giving the modifiers, the base stats, a level
 * and the exact result. A case is built into a squad and a setup, so the squad overload and the
 * one it forwards to are both run.
 */
#include "battle/army/unit_levels_setup.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "battle/army/squad_info.h"

namespace Tovarin {
namespace {

using Modifier = UnitLevelsSetup::LevelModifier;

struct LevelCase {
    // Printed when the case fails, to tell which row it was.
    const char* what;
    // Each entry lists the health factor, the damage factor, then the defense added.
    std::vector<Modifier> modifiers;
    // Listed as health, defense, damage, attack speed: {100, 3, 10, 1.25f} has defense 3 and
    // damage 10.
    UnitStats base;
    int level;
    UnitStats expected;
};

class LevelStatsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelStatsTest, CompoundsTheStepsAndRoundsOnceHalfToEven) {
    const LevelCase& c = GetParam();
    SquadInfo info("Soldier");
    info.unitStats = c.base;
    UnitLevelsSetup setup;
    setup.levelModifiers = c.modifiers;
    EXPECT_EQ(setup.GetLevelStats(info, c.level), c.expected) << c.what;
}

// One entry only, so level 3 applies it three times through the repeat of the last step.
const std::vector<Modifier> kSteps = {{1.5f, 1.2f, 2}};

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelStatsTest,
    ::testing::Values(
        LevelCase{"level 0 is the base", kSteps, {100, 3, 10, 1.25f}, 0, {100, 3, 10, 1.25f}},
        LevelCase{"a level below 0 is the base", kSteps, {100, 3, 10, 1.25f}, -2, {100, 3, 10, 1.25f}},
        // x3.375 = 337.5 -> 338 (even), x1.728 (in float) = 172.8 -> 173, +6.
        LevelCase{"three equal steps compound", kSteps, {100, 3, 100, 1.25f}, 3, {338, 9, 173, 1.25f}},
        // Rounded at every step this would be 2, 3, 4 (4.5 -> 4); once at the end 3.375 -> 3.
        LevelCase{"rounded once at the end", {{1.5f, 1, 0}}, {1, 0, 0, 1}, 3, {3, 0, 0, 1}},
        LevelCase{"2.5 rounds to 2", {{0.5f, 0.5f, 0.5f}}, {5, 2, 5, 1}, 1, {2, 2, 2, 1}},
        LevelCase{"3.5 rounds to 4", {{0.5f, 0.5f, 1.5f}}, {7, 2, 7, 1}, 1, {4, 4, 4, 1}},
        LevelCase{
            "past the end the last step repeats", {{2, 1, 0}, {3, 1, 1}}, {1, 0, 1, 1}, 4, {54, 3, 1, 1}},
        LevelCase{"no steps: the base at any level", {}, {40, 1, 4, 2}, 7, {40, 1, 4, 2}},
        LevelCase{"a value past the int range saturates",
                  {{1.5f, 1.5f, 0}},
                  {100, 0, 100, 1},
                  99,
                  {INT_MAX, 0, INT_MAX, 1}}));

}  // namespace
}  // namespace Tovarin
