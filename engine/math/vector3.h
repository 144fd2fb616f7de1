/*
 * Provides the 3D float vector for positions and directions, as a plain value type with the same
 * conventions as Vector2. Static helpers return new vectors, while Normalize, the mutable index
 * and the compound assignments change the object in place. Some helpers stack on others: Lerp
 * clamps and calls LerpUnclamped, ProjectOnPlane subtracts Project, and normalized feeds
 * Normalize. Near-zero lengths are caught before dividing in normalized, Angle and Project, which
 * return zero in that case; the division operators have no such guard.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// Left-handed, Y up: +X right, +Y up, +Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z defaults to 0, so a two-argument call makes a point in the XY plane.
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Explicit, as is the conversion back, so mixing 2D and 3D code shows up at the call site
    // instead of gaining or losing z silently.
    constexpr explicit Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}
    // Drops z (screen and ground-plane code).
    constexpr explicit operator Vector2() const { return Vector2(x, y); }

    // The directions follow the frame described above the struct; their values come after it, once
    // the type is complete.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    // 0 is x, 1 is y and anything else is z, with no range check; callers must stay within 0 to 2.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length; vectors shorter than 1e-5 give zero rather than noise.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual component formula; in this left-handed frame Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // With right (1, 0, 0) and up (0, 1, 0) only the last term is non-zero, 1 * 1 - 0 * 0 = 1,
        // giving forward. Swapping the arguments flips the sign, so their order matters.
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // Extrapolates when t is outside [0, 1]. At t = 1 the result is a + (b - a), which rounding
    // can leave a little off b.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A negative maxDistanceDelta moves away from target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 diff(target.x - current.x, target.y - current.y, target.z - current.z);
        float sqrDist = diff.sqrMagnitude();
        // Arrival returns target itself, so repeated calls end on it exactly instead of hovering
        // near it. The sign test keeps a negative step from counting as arrival once squared.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqrDist);
        // diff / dist is the unit direction. From the origin to (0, 3, 4) with a step of 2, dist
        // is 5 and the result is (0, 1.2, 1.6).
        return Vector3(current.x + diff.x / dist * maxDistanceDelta,
                       current.y + diff.y / dist * maxDistanceDelta,
                       current.z + diff.z / dist * maxDistanceDelta);
    }
    // Keeps the direction and limits the length: (0, 3, 4) with maxLength 10 is returned
    // untouched, with maxLength 2 it becomes (0, 1.2, 1.6).
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqrMag = v.sqrMagnitude();
        if (sqrMag <= maxLength * maxLength) return v;
        float m = std::sqrt(sqrMag);
        return Vector3(v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength);
    }
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        // One root of the product stands in for the product of two lengths. The inputs therefore
        // need not be normalized.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // acos is defined only on [-1, 1], and rounding can carry the quotient just outside it.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
    // Each axis is chosen separately. Min and Max over a set of points thus give the corners of
    // their axis-aligned bounding box.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
    }
    // Component of v along onNormal (any length); zero for a (nearly) zero normal.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqrMag = onNormal.sqrMagnitude();
        if (sqrMag < Mathf::Epsilon) return Vector3();
        // Dividing by the squared length cancels the length of onNormal: v = (3, 4, 0) on (2, 0,
        // 0) gives d = 6 / 4 = 1.5 and the result (3, 0, 0).
        float d = Dot(v, onNormal) / sqrMag;
        return Vector3(onNormal.x * d, onNormal.y * d, onNormal.z * d);
    }
    // Removes the part of v along the normal, which need not be unit length. (3, 4, 0) with normal
    // up leaves (3, 0, 0); a zero normal leaves v as it was, because Project then returns zero.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        Vector3 p = Project(v, planeNormal);
        return Vector3(v.x - p.x, v.y - p.y, v.z - p.z);
    }
    // normal must be unit length, since nothing here divides by its length. (1, -1, 0) on normal
    // up has a dot of -1, so f = 2 and the result is (1, 1, 0); the normal (0, 2, 0) would give
    // (1, 7, 0).
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        float f = -2.0f * Dot(normal, direction);
        return Vector3(f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z);
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Divides each component directly; multiplying by 1 / s instead could round differently and
    // change the exact results that operator== compares.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend constexpr Vector3 operator-(Vector3 a) { return Vector3(-a.x, -a.y, -a.z); }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return Vector3(a.x * s, a.y * s, a.z * s); }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return Vector3(a.x * s, a.y * s, a.z * s); }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return Vector3(a.x / s, a.y / s, a.z / s); }
    // Exact comparison: replayed battles must agree bit for bit, so no tolerance hides a difference.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    // Negates operator==, so a vector holding NaN differs even from itself.
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

// inline gives one shared object across source files, and constexpr keeps the constants usable at
// compile time.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace engine
