/*
 * Compares the ends of each curve with strict equality and points in between with a tolerance,
 * since only the ends bypass the formulas.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enumerators counting up from 0 without gaps and on InOutBounce being the last;
    // one added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << "clamped";
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << "clamped";
    }
}

TEST(EaseTest, ShapesInBetween) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    for (const Case& c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f},
                          Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                          Case{Ease::InOutQuad, 0.75f, 0.875f}, Case{Ease::OutCubic, 0.5f, 0.875f},
                          Case{Ease::InOutSine, 0.5f, 0.5f}, Case{Ease::OutBounce, 0.5f, 0.765625f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-6f);
    }
    // The formulas give about 1.080 here and about -0.046 for InBack at 0.2.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f) << "overshoots before settling";
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f) << "pulls back before leaving";
}

}  // namespace
}  // namespace engine
