#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tovarin {

// Short amounts for counters: "999 ", "1.50 k", "2.50 M".
class FormatInt {
  public:
    FormatInt() = delete;

    static constexpr std::array<std::string_view, 3> kiloFormat{"", "k", "M"};

    // Thousands and millions are cut (not rounded) to two decimals, with "." as the decimal separator.
    // Values below 1000, negative ones included, are written whole. Millions are the largest step.
    static std::string GetPostfix(int value);
};

}  // namespace Tovarin
