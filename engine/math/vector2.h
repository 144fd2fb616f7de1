/*
 * Provides a 2D float vector as a plain value type: operations return new vectors, apart from
 * Normalize, the mutable index and the compound assignments, which change the object in place.
 * Lengths, distances and the clamping helpers build on sqrMagnitude, so comparisons can be made on
 * squares and a root is taken only when a real length is needed. Members that need std::sqrt or
 * std::acos are not constexpr; the rest can be used in constant expressions.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Only declared here because Vector2 is still incomplete inside its own body; the values are
    // defined below the struct.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    // Index 0 is x and any other index reads y; there is no range check, so callers must pass 0 or
    // 1.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length; vectors shorter than 1e-5 give zero rather than noise.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t outside [0, 1] extrapolates past the ends: a = 0, b = 10, t = 1.5 gives 15. Lerp clamps t
    // first and then uses this.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps along the straight line without overshooting; a negative maxDistanceDelta moves away
    // from target. From (0, 0) to (3, 4) with a step of 2, the distance is 5 and the result is
    // (1.2, 1.6).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 diff(target.x - current.x, target.y - current.y);
        float sqrDist = diff.sqrMagnitude();
        // The zero test prevents a 0 / 0 below. The sign test is needed because squaring would
        // make a step of -5 look like 5 and snap to target.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqrDist);
        return Vector2(current.x + diff.x / dist * maxDistanceDelta,
                       current.y + diff.y / dist * maxDistanceDelta);
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqrMag = v.sqrMagnitude();
        // Short vectors come back unchanged, bit for bit. With a zero vector this also returns
        // before the division by its length.
        if (sqrMag <= maxLength * maxLength) return v;
        float m = std::sqrt(sqrMag);
        return Vector2(v.x / m * maxLength, v.y / m * maxLength);
    }
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the quotient of parallel vectors slightly past 1, where acos would
        // return NaN.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
    // Works per component, so the result may equal neither input: Min of (1, 5) and (3, 2) is (1,
    // 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return Vector2(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y));
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return Vector2(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
    }
    // A quarter turn counterclockwise with Y up: right (1, 0) becomes up (0, 1). The length is
    // kept.
    static constexpr Vector2 Perpendicular(Vector2 v) { return Vector2(-v.y, v.x); }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
    friend constexpr Vector2 operator-(Vector2 a) { return Vector2(-a.x, -a.y); }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return Vector2(a.x * s, a.y * s); }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return Vector2(a.x * s, a.y * s); }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return Vector2(a.x / s, a.y / s); }
    // Exact comparison: replayed battles must agree bit for bit, so no tolerance hides a difference.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

// inline lets the header be included in many source files while each constant remains a single
// object.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
