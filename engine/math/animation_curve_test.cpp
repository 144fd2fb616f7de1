/*
 * Checks curve sampling against hand-worked Hermite values, then key insertion order, held ends,
 * the factory shapes, and steps and jumps. The sample times are mostly simple fractions, so
 * expected values can be followed through the basis functions.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysUsesOutThenInTangent) {
    // Middle key with different in and out slopes; values checked against the Hermite basis by hand.
    AnimationCurve curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 5, -3), Keyframe(2, 0, 0, 0)});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), -0.125f);  // h01 * 1 + h11 * 1 * 5 = 0.5 - 0.625
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 0.125f);   // h00 * 1 + h10 * 1 * -3 = 0.5 - 0.375

    // Segment width 2 scales the tangents.
    AnimationCurve wide({Keyframe(0, 0, 0, 2), Keyframe(2, 4, -1, 0)});
    // Here s = 0.25, so h10 * 2 * 2 = 0.5625, h01 * 4 = 0.625 and h11 * 2 * -1 = 0.09375, which
    // add up to 1.28125.
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 1.28125f);
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 2.75f);
}

TEST(AnimationCurveTest, KeysAreHitExactlyAndEndsAreHeld) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 8, 1, 1)), 0);
    EXPECT_EQ(curve.Evaluate(-100.0f), 8.0f);  // one key: constant
    // Time 0 sorts before the existing key at 2, so the new key takes index 0 and the old one
    // moves up. The key at time 1 then lands between them.
    EXPECT_EQ(curve.AddKey(Keyframe(0, 3, 1, 1)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 5, 1, 1)), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[2].time, 2.0f);

    EXPECT_EQ(curve.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 8.0f);
    EXPECT_EQ(curve.Evaluate(-1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(50.0f), 8.0f);
    // NaN falls into the first-key branch, giving 3.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
    // A rejected key must leave the length unchanged, as the next check confirms.
    EXPECT_EQ(curve.AddKey(Keyframe(std::numeric_limits<float>::quiet_NaN(), 1)), -1);
    EXPECT_EQ(curve.length(), 3);
}

TEST(AnimationCurveTest, FactoryShapes) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 10, 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(4.0f), 2.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(9.0f), 4.5f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat tangents just h01 contributes: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

    EXPECT_EQ(AnimationCurve::Constant(0, 4, 7).Evaluate(2.5f), 7.0f);
    // Equal times collapse to a single key.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
}

TEST(AnimationCurveTest, StepsAndJumps) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped({Keyframe(0, 1, 0, kInf), Keyframe(1, 4, kInf, 0)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 4.0f);

    // Two keys at one time: left of it the first, from it on the second.
    AnimationCurve jump({Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 10), Keyframe(2, 10)});
    EXPECT_NEAR(jump.Evaluate(0.999f), 1.0f, 1e-3f);
    // The search passes both keys at time 1, so the second one becomes k0 with s = 0 and its value
    // 10 comes back unchanged.
    EXPECT_EQ(jump.Evaluate(1.0f), 10.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 10.0f);
}

}  // namespace
}  // namespace engine
