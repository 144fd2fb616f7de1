#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace Tovarin {

class ColorExtensions {
  public:
    ColorExtensions() = delete;

    // Hex colour text: #RGB, #RGBA, #RRGGBB or #RRGGBBAA, the "#" optional; six digits are opaque.
    // Anything else logs the exception "Wrong HEX format" and gives magenta.
    static engine::Color Hex(std::string_view text);

    // "#RRGGBBAA" in upper-case digits.
    static std::string Hex(engine::Color color);

    // Each colour channel inverted; alpha becomes 1.
    static engine::Color Invert(engine::Color color);
};

}  // namespace Tovarin
