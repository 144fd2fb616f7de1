/*
 * Stores a clamped, optionally stepped value and reports it only when it differs.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = Mathf::Clamp01(v);
    // Five steps give quarters: 0.3 * 4 rounds to 1, so 0.25.
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::set_size(float v) {
    size_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
}

}  // namespace engine
