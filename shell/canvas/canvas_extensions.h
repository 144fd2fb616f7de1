#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace Tovarin {

// Placement helpers for screen rectangles.
struct CanvasExtensions {
    // Fits an image of the given texture size inside the nearest rectangle above it, keeping the
    // texture's aspect and leaving `padding` of the limiting dimension free (a quarter turn swaps the
    // parent's sides). Returns the image's resulting size; without a rectangle above, its current size.
    static engine::Vector2 SizeToParent(engine::RectTransform& image, engine::Vector2 textureSize,
                                        float padding = 0.0f);
    // The vertical scroll value that brings `target`, somewhere inside the view's content, into view.
    static float SnapTo(engine::ScrollRect& scrollView, engine::RectTransform& target);

    // Edge offsets from the parent's edges, inward positive; the other coordinate stays.
    static void SetLeft(engine::RectTransform& rect, float left);
    static void SetRight(engine::RectTransform& rect, float right);
    static void SetTop(engine::RectTransform& rect, float top);
    static void SetBottom(engine::RectTransform& rect, float bottom);
};

}  // namespace Tovarin
