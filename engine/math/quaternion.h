#pragma once

#include "engine/math/vector3.h"

namespace engine {

// Rotations of the game world. The frame is left-handed with Y up: +X right, +Y up, +Z forward.
// A positive angle turns clockwise as seen from the positive end of its axis:
// Euler(0, 90, 0) * forward == right, Euler(90, 0, 0) * forward == down, Euler(0, 0, 90) * right == up.
//
// Euler(x, y, z) applies the rotation about Z first, then X, then Y (yaw last), i.e.
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// a * b means "b, then a": (a * b) * v == a * (b * v).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // Degrees.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Angles (degrees, each in [0, 360)) that Euler turns back into this rotation. Near straight up or
    // down (x = +-90) the roll z is reported as 0 and folded into y.
    Vector3 eulerAngles() const;

    // Degrees about axis (any length); a zero axis gives identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Turns forward onto the given direction with its up as close to upwards as possible. A zero
    // forward gives identity; a forward parallel to upwards turns along the shortest arc instead.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    // Shortest-arc rotation turning fromDirection onto toDirection.
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }

    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalized linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from toward to by at most maxDegreesDelta.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return Quaternion(
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    Quaternion& operator*=(Quaternion o) { return *this = *this * o; }

    // Exact, like the vectors; q and -q are the same rotation but compare unequal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
