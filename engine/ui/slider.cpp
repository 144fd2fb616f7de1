/*
 * Keeps a value within two limits and shows it by moving anchors of the fill and handle. Changes
 * to the value or limits go through Set, which clamps, stores, redraws and then notifies, so
 * listeners see visuals that already match.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN would pass through the comparisons, so it becomes minValue.
    if (std::isnan(v)) v = minValue_;
    // Ordering the limits lets minValue be the larger one.
    float lo = std::fmin(minValue_, maxValue_);
    float hi = std::fmax(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::set_minValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    // Set skips the redraw when the value still fits, yet its relative place has moved: 4 in 0 to
    // 10 is 0.4, but in 2 to 10 it is 0.25.
    UpdateVisuals();
}

void Slider::set_maxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::set_normalizedValue(float v) {
    set_value(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 aMin = fill->anchorMin();
        Vector2 aMax = fill->anchorMax();
        if (reversed) {
            aMin[axis] = 1.0f - n;
            aMax[axis] = 1.0f;
        } else {
            aMin[axis] = 0.0f;
            aMax[axis] = n;
        }
        fill->set_anchorMin(aMin);
        fill->set_anchorMax(aMax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 aMin = handle->anchorMin();
        Vector2 aMax = handle->anchorMax();
        // Both anchors meet at one point on the sliding axis; the other axis keeps its layout.
        aMin[axis] = aMax[axis] = reversed ? 1.0f - n : n;
        handle->set_anchorMin(aMin);
        handle->set_anchorMax(aMax);
    }
}

}  // namespace engine
