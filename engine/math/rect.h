#pragma once

#include "engine/math/vector2.h"

namespace engine {

// Axis-aligned rectangle in screen or layout space; x, y is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The setters move one edge and keep the opposite one in place.
    constexpr void set_xMin(float v) {
        width += x - v;
        x = v;
    }
    constexpr void set_yMin(float v) {
        height += y - v;
        y = v;
    }
    constexpr void set_xMax(float v) { width = v - x; }
    constexpr void set_yMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return Vector2(x, y); }
    constexpr Vector2 size() const { return Vector2(width, height); }
    constexpr Vector2 center() const { return Vector2(x + width / 2.0f, y + height / 2.0f); }
    constexpr Vector2 min() const { return Vector2(xMin(), yMin()); }
    constexpr Vector2 max() const { return Vector2(xMax(), yMax()); }
    constexpr void set_position(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void set_size(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    constexpr void set_center(Vector2 c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }

    // Half-open: the minimum edges are inside, the maximum edges are not, so tiled rects never share a point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Rects that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace engine
