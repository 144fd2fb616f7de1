#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Pieces shared by the custom date and time-span formats.
namespace engine::format_parts {

// The number with leading zeros up to `width` digits.
inline std::string Padded(std::int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

// How many times the character at `i` repeats from there ("yyyy" → 4).
inline int RunLength(std::string_view format, size_t i) {
    size_t j = i;
    while (j < format.size() && format[j] == format[i]) ++j;
    return static_cast<int>(j - i);
}

}  // namespace engine::format_parts
