/*
 * These tests pin the edge behaviour of the Mathf helpers: ties in rounding, out-of-range
 * conversion, comparison tolerance, wrapping, interpolation limits and damping. The cases are
 * independent literals, except in the damping test, where position and velocity from one call feed
 * the next. Exact comparison is used where the expected result must match to the bit, and a
 * tolerance where rounding may differ.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(MathfTest, RoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // 0.49999997f is the float just below one half. Adding 0.5f to it rounds up to 1.0f, so a
    // floor(x + 0.5f) implementation would return 1 here instead of 0.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},       {2.5f, 2}, {3.5f, 4},   {-0.5f, 0},       {-1.5f, -2},
                          {-2.5f, -2}, {2.4999998f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {7.0f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Negative zero compares equal to zero, so this does not fix the sign of Round(-0.5f).
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    // This is 2^52 - 0.5, the largest double that still has a fraction, and its even neighbour is
    // 2^52.
    EXPECT_EQ(Mathf::RoundHalfToEven(4503599627370495.5), 4503599627370496.0);
    EXPECT_EQ(Mathf::RoundHalfToEven(-1234567.5), -1234568.0);
    EXPECT_TRUE(std::isinf(Mathf::RoundHalfToEven(std::numeric_limits<double>::infinity())));
}

TEST(MathfTest, IntegerConversionsSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Casting an out-of-range float to int is undefined in C++, so the clamp must come before the
    // cast. 3e9 lies above the int maximum of 2147483647.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), kMax);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), kMin);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), kMin);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    // The sum rounds to the next float after 1, while 1.00001f is about 84 floats away.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    // A purely relative tolerance shrinks to nothing at zero, so this pair needs an absolute
    // floor, yet one small enough to reject 1e-30.
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, WrapsAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
    // fmod would give -1 here; Repeat has to land in [0, length).
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // The value climbs to 3 and comes back by 1, giving 2. The full period is 6, so 7 reads as 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // An exact half turn is reported as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    // The result is 350 + 20 * 0.5 and is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(MathfTest, InterpolationHelpers) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // An empty range would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    // t * t * (3 - 2t) at 0.25 is 0.15625, then scaled by the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // The type is spelled out because a bare {} gives template deduction nothing to work with.
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    float current = 0.0f;
    float velocity = 0.0f;
    float previous = current;
    // 120 frames at 60 per second are two seconds, over six smoothing times, enough to settle
    // within 0.05.
    for (int frame = 0; frame < 120; ++frame) {
        current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(current, previous);
        ASSERT_LE(current, 10.0f);
        previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 0.05f);

    // The speed cap bounds each step.
    float capped = 0.0f;
    float cappedVelocity = 0.0f;
    // A speed limit of 5 over 0.1 seconds allows at most 0.5 units of travel.
    capped = Mathf::SmoothDamp(capped, 100.0f, cappedVelocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(capped, 0.5f + 1e-5f);

    // No elapsed time: nothing moves and nothing turns into NaN.
    float still = 3.0f;
    float stillVelocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(still, 3.0f, stillVelocity, 0.3f, 0.0f), 3.0f);
    EXPECT_EQ(stillVelocity, 0.0f);
}

}  // namespace
}  // namespace engine
