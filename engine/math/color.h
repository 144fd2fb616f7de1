/*
 * Defines a float colour and a byte colour that convert into each other implicitly. Arithmetic is
 * done on the float type, whose channels may leave 0..1. Going to bytes clamps and rounds, so that
 * direction can lose information, while going from bytes to floats just divides by 255.
 */
#pragma once

#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

// Linear RGBA in floats, nominally 0..1 (values outside are allowed, e.g. for glow intensities).
// A default-constructed Color is fully transparent black (clear); the component constructor makes it
// opaque unless alpha is given.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Explicit, as is the conversion back, so a vector does not silently turn into a colour; x, y,
    // z, w map to r, g, b, a.
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return Vector4(r, g, b, a); }

    // These can only be declared here, because Color is still incomplete inside its own body. The
    // values follow after the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color clear;
    static const Color gray;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;

    // The weights add up to 1, so white gives about 1 and a gray keeps its level. Green counts
    // most: pure green gives 0.587. Alpha is ignored.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out. The result exceeds 1 for colours brighter than the nominal range.
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    // Alpha is blended like the other channels. A t outside 0..1 extrapolates: from 0 to 1 at t =
    // 3 gives 3.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                     x.a + (y.a - x.a) * t);
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    friend constexpr Color operator+(Color x, Color y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(Color x, Color y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    // Component-wise tint.
    friend constexpr Color operator*(Color x, Color y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    // Alpha is scaled too, so white * 0.5f is half transparent as well as darker.
    friend constexpr Color operator*(Color x, float s) { return Color(x.r * s, x.g * s, x.b * s, x.a * s); }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr Color operator/(Color x, float s) { return Color(x.r / s, x.g / s, x.b / s, x.a / s); }
    friend constexpr bool operator==(Color x, Color y) {
        // Exact comparison without tolerance; a colour holding NaN does not equal itself.
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

// Marked inline so that every source file including this header shares one definition instead of
// clashing at link time.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
// A warm yellow (235/255 green, 4/255 blue) rather than pure red + green.
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

// 8 bits per channel, as stored in textures and hex colour texts.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to [0, 1] and rounded to the nearest of the 256 steps.
    Color32(Color c);
    // Implicit, so a Color32 can be used where a Color is expected. Byte 51 becomes 0.2, and 255
    // becomes exactly 1.
    constexpr operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    static Color32 Lerp(Color32 x, Color32 y, float t);
    // Does not clamp t, but the resulting channels are still limited to 0..255.
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

}  // namespace engine
