/*
 * Provides a four-component float vector in which w counts like the other axes in lengths, dot
 * products, arithmetic and equality. Normalizing and distance build on the squared length, and
 * Lerp is the unclamped blend with its factor limited first. Conversions from Vector3 and to the
 * smaller vectors are explicit, since they have to fill in or drop components.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    constexpr explicit operator Vector3() const { return Vector3(x, y, z); }
    constexpr explicit operator Vector2() const { return Vector2(x, y); }

    static const Vector4 zero;
    static const Vector4 one;

    // Indices are not checked: 0, 1 and 2 pick x, y and z, and any other value picks w.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give the zero vector, which avoids dividing by zero or magnifying
        // rounding noise. A NaN length fails the comparison too and also gives zero.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // A factor outside 0 to 1 extrapolates: from 2 to 10 with t = 1.5 gives 2 + 8 * 1.5 = 14.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t);
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 diff = target - current;
        float sqrDist = diff.sqrMagnitude();
        // Comparing squares saves a root but loses the sign, so the step is tested first: at
        // distance 3, a step of -4 would otherwise pass as 9 <= 16 and jump to the target. The
        // zero test keeps the division below from being 0 / 0.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // The unit direction times the step: at distance 10 a step of 4 covers four tenths of the
        // gap, and a negative step backs away.
        return current + diff / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
    }

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // The divisor is a copy, so v /= v.x divides all four components by the old x. Zero is not
    // caught and gives infinities or NaN.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }
    friend constexpr Vector4 operator-(Vector4 a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
    friend constexpr Vector4 operator*(Vector4 a, float s) {
        return Vector4(a.x * s, a.y * s, a.z * s, a.w * s);
    }
    friend constexpr Vector4 operator*(float s, Vector4 a) {
        return Vector4(a.x * s, a.y * s, a.z * s, a.w * s);
    }
    friend constexpr Vector4 operator/(Vector4 a, float s) {
        return Vector4(a.x / s, a.y / s, a.z / s, a.w / s);
    }
    // Compares exactly, with no tolerance, so rounding differences count; a vector holding a NaN
    // does not equal even itself.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
