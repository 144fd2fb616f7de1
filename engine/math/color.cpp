/*
 * Converts float colours to bytes and blends byte colours, rounding to the nearest step and
 * turning NaN into 0.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // NaN fails both comparisons in Clamp; treat it as 0 rather than casting garbage.
    if (std::isnan(channel)) return 0;
    // Halves round up here: 0.5 * 255 = 127.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
    float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
    if (std::isnan(v)) return 0;
    // An unclamped t can leave the byte range: 200 to 250 at t = 2 gives 300, stored as 255.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp(v, 0.0f, 255.0f)));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    return Color32(LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t),
                   LerpByte(x.a, y.a, t));
}

}  // namespace engine
