/*
 * Keeps the fill fraction within [0, 1], storing NaN as 0.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void Image::set_fillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

}  // namespace engine
