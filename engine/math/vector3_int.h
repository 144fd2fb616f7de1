/*
 * Provides a three-component integer vector with per-axis arithmetic, exact equality and a
 * std::hash specialization, so it can key unordered containers. Values pass into float code
 * through the implicit Vector3 conversion and come back through a named choice of rounding, floor
 * or ceiling. The operators work in int, so their results must fit that type, while the length is
 * worked out in float.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    // Widening to floats is always safe, so it is implicit.
    constexpr operator Vector3() const {
        // Beyond 2^24 in size a float cannot hold every int, so neighbouring large coordinates may
        // become the same float.
        return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    // Only declared here, because the struct is incomplete inside its own body; the constexpr
    // definitions follow it.
    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // The sum is made in int and must fit: one axis alone may reach 46340, since 46341 squared
    // exceeds 2147483647.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const {
        // Converting before squaring keeps large components from overflowing int.
        float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        return std::sqrt(fx * fx + fy * fy + fz * fz);
    }

    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) {
        return Vector3Int(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    // Chosen per axis, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0).
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return Vector3Int(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return Vector3Int(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
    }
    static Vector3Int RoundToInt(Vector3 v) {
        return Vector3Int(Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z));
    }
    // Goes toward negative infinity, so -0.5 becomes -1, where a plain cast would give 0.
    static Vector3Int FloorToInt(Vector3 v) {
        return Vector3Int(Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z));
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return Vector3Int(Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z));
    }

    constexpr Vector3Int& operator+=(Vector3Int o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3Int& operator-=(Vector3Int o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // The factor is a copy, so v *= v.x scales every axis by the old x: (2, 3, 4) becomes (4, 6,
    // 8).
    constexpr Vector3Int& operator*=(int s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return Vector3Int(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return Vector3Int(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend constexpr Vector3Int operator-(Vector3Int a) { return Vector3Int(-a.x, -a.y, -a.z); }
    friend constexpr Vector3Int operator*(Vector3Int a, int s) {
        return Vector3Int(a.x * s, a.y * s, a.z * s);
    }
    friend constexpr Vector3Int operator*(int s, Vector3Int a) {
        return Vector3Int(a.x * s, a.y * s, a.z * s);
    }
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(engine::Vector3Int v) const noexcept {
        // Multiplying between the XORs makes the component order count, so (1, 2, 3) and (3, 2, 1)
        // usually hash apart. The arithmetic is unsigned and wraps on overflow.
        std::size_t h = std::hash<int>()(v.x);
        h = h * 1000003u ^ std::hash<int>()(v.y);
        return h * 1000003u ^ std::hash<int>()(v.z);
    }
};
