/*
 * Provides a 2D integer vector with exact arithmetic, plus a hash so it can be a key in unordered
 * containers. It converts to Vector2 implicitly, while the way back goes through RoundToInt,
 * FloorToInt or CeilToInt, so the caller has to choose the rounding. Lengths and distances are
 * returned as floats, but sqrMagnitude stays in int. Equality and the hash both use exactly x and
 * y, which unordered containers rely on.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// Grid cells and pixel sizes.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Widening to floats is always safe, so it is implicit.
    constexpr operator Vector2() const { return Vector2(static_cast<float>(x), static_cast<float>(y)); }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // The sum must fit in an int: with 32 bits, x = y = 32768 already reaches 2^31, one past the
    // maximum.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // Converts before multiplying, so the squares are formed in float and cannot overflow an int
    // as those of sqrMagnitude can.
    float magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }

    // The difference is taken in int and must fit there; only the length is computed in float.
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return Vector2Int(a.x * b.x, a.y * b.y); }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return Vector2Int(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y));
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return Vector2Int(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
    }
    // The three conversions treat each axis separately and differ only in the Mathf function used,
    // which also decides the treatment of ties and negatives.
    static Vector2Int RoundToInt(Vector2 v) {
        return Vector2Int(Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y));
    }
    static Vector2Int FloorToInt(Vector2 v) {
        return Vector2Int(Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y));
    }
    static Vector2Int CeilToInt(Vector2 v) {
        return Vector2Int(Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y));
    }

    constexpr Vector2Int& operator+=(Vector2Int o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2Int& operator-=(Vector2Int o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2Int& operator*=(int s) {
        x *= s;
        y *= s;
        return *this;
    }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return Vector2Int(a.x + b.x, a.y + b.y);
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return Vector2Int(a.x - b.x, a.y - b.y);
    }
    friend constexpr Vector2Int operator-(Vector2Int a) { return Vector2Int(-a.x, -a.y); }
    friend constexpr Vector2Int operator*(Vector2Int a, int s) { return Vector2Int(a.x * s, a.y * s); }
    friend constexpr Vector2Int operator*(int s, Vector2Int a) { return Vector2Int(a.x * s, a.y * s); }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2Int a, Vector2Int b) { return !(a == b); }
};

// Defined outside the struct because a constexpr object needs the complete type.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine

// Makes std::unordered_map and std::unordered_set accept Vector2Int without a hasher argument.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // Packs both components into 64 bits, x in the upper half and y in the lower, so different
        // cells give different keys: (1, 2) and (2, 1) do not collide before hashing.
        unsigned long long bits = static_cast<unsigned long long>(static_cast<unsigned int>(v.x)) << 32;
        // The cast to unsigned int stops sign extension. Without it y = -1 would set all the upper
        // bits and wipe out x; with it (1, -1) packs to 0x1FFFFFFFF.
        return std::hash<unsigned long long>()(bits | static_cast<unsigned int>(v.y));
    }
};
