/*
 * Holds stateless helpers for UI rectangles: fitting a texture into its parent, working out the
 * scroll position of a target, and placing single edges. Each edge setter rewrites one component
 * of offsetMin or offsetMax and keeps the other.
 */
#include "shell/canvas/canvas_extensions.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace Tovarin {

engine::Vector2 CanvasExtensions::SizeToParent(engine::RectTransform& image, engine::Vector2 textureSize,
                                               float padding) {
    engine::RectTransform* parent = nullptr;
    // Climbs past ancestors that have no RectTransform to the nearest one that does.
    for (engine::Transform* up = image.transform().parent(); up && !parent; up = up->parent())
        parent = up->gameObject().GetComponent<engine::RectTransform>();
    // A height of 0 would make the aspect a division by zero, so the image keeps its size and that
    // size is returned.
    if (!parent || textureSize.y == 0.0f) return image.rect().size();

    float width = parent->rect().width;
    float height = parent->rect().height;
    const long turn = std::lround(image.transform().eulerAngles().z);
    // The C++ remainder keeps the sign of the dividend, so -90 stays -90 until 180 is added and
    // the result reduced again to 90. A quarter turn either way swaps the parent's sides.
    if (((turn % 180) + 180) % 180 == 90) std::swap(width, height);

    const float share = 1.0f - padding;
    const float aspect = textureSize.x / textureSize.y;
    // Fits the height first, then the width if that is too wide. With no padding, a 200 by 100
    // texture in a 300 by 400 parent starts at 800 by 400 and ends at 300 by 150.
    float h = share * height;
    float w = aspect * h;
    if (w > share * width) {
        w = share * width;
        h = w / aspect;
    }
    image.set_sizeDelta(engine::Vector2(w, h));
    return engine::Vector2(w, h);
}

float CanvasExtensions::SnapTo(engine::ScrollRect& scrollView, engine::RectTransform& target) {
    // Brings the layout up to date first, as the position and height read below depend on it.
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* content = scrollView.content.get();
    if (!content) return 0.0f;
    const float y = content->transform().InverseTransformPoint(target.transform().position()).y;
    float paddings = 0.0f;
    if (const auto* layout = content->gameObject().GetComponent<engine::LayoutGroup>())
        paddings = static_cast<float>(layout->padding.bottom + layout->padding.top);
    const float span = content->rect().height - paddings;
    // With a span of 1000, a y of 0 gives 1 and a y of -250 gives 0.75. The value is not clamped,
    // and it is returned without moving the scroll view.
    return span != 0.0f ? y / span + 1.0f : 0.0f;
}

void CanvasExtensions::SetLeft(engine::RectTransform& rect, float left) {
    rect.set_offsetMin(engine::Vector2(left, rect.offsetMin().y));
}

void CanvasExtensions::SetRight(engine::RectTransform& rect, float right) {
    // Negated so that a positive inset pulls the edge inwards: 20 is stored as -20. SetTop does
    // the same.
    rect.set_offsetMax(engine::Vector2(-right, rect.offsetMax().y));
}

void CanvasExtensions::SetTop(engine::RectTransform& rect, float top) {
    rect.set_offsetMax(engine::Vector2(rect.offsetMax().x, -top));
}

void CanvasExtensions::SetBottom(engine::RectTransform& rect, float bottom) {
    rect.set_offsetMin(engine::Vector2(rect.offsetMin().x, bottom));
}

}  // namespace Tovarin
