/*
 * Checks colour defaults, blending and tinting, then the rounding and clamping on the way to
 * bytes.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorTest, DefaultsAndLerp) {
    EXPECT_EQ(Color(), Color::clear);
    EXPECT_EQ(Color(1, 0, 0).a, 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    // t = 3 is clamped to 1, so the blend stops at white.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::red * Color(0.5f, 1, 1, 1), Color(0.5f, 0, 0, 1));
}

TEST(ColorTest, Color32RoundsToNearestAndClamps) {
    EXPECT_EQ(Color32(Color(0.5f, 0.2f, 1.2f, -0.1f)), Color32(128, 51, 255, 0));
    // 0.498 * 255 is about 126.99, which truncation would turn into 126.
    EXPECT_EQ(Color32(Color(0.498f, 0.0f, 0.0f, 1.0f)), Color32(127, 0, 0, 255));
    // Every byte value must survive the trip through float and back.
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        Color c = Color32(b, b, b, b);
        ASSERT_EQ(Color32(c), Color32(b, b, b, b)) << v;
    }
    EXPECT_EQ(static_cast<Color>(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
              Color32(128, 128, 128, 128));
}

}  // namespace
}  // namespace engine
