/*
 * Converts colours to and from hex text and inverts them. Parsing puts the text into one shape,
 * with a leading "#", then hands it to a strict parser that gives either four bytes or nothing.
 * Only the public function turns that nothing into a log entry and magenta, so the parser itself
 * stays silent.
 */
#include "frameworks/util/color_extensions.h"

#include <cstdint>
#include <optional>

#include "engine/core/log.h"

namespace Tovarin {

namespace {

// Gives 0 to 15, or -1 for a character that is not a hex digit, which makes the caller reject the
// whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#" followed by 3, 4, 6 or 8 hex digits; short forms repeat each digit (#F80 is #FF8800).
std::optional<engine::Color32> ParseHtmlHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;

    int values[8] = {};
    for (std::size_t i = 0; i < n; ++i)
        if ((values[i] = HexDigit(digits[i])) < 0) return std::nullopt;

    bool shortForm = n <= 4;
    std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255, so forms with three channels come out opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t c = 0; c < channels; ++c) {
        // Multiplying by 17 repeats a digit: 8 gives 8 * 16 + 8 = 136, and F gives 255.
        int byte = shortForm ? values[c] * 17 : values[2 * c] * 16 + values[2 * c + 1];
        bytes[c] = static_cast<std::uint8_t>(byte);
    }
    return engine::Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

engine::Color ColorExtensions::Hex(std::string_view text) {
    std::string hex(text);
    // An empty text gets the "#" as well, and so fails like any other text that is not a colour.
    if (hex.empty() || hex[0] != '#') hex.insert(hex.begin(), '#');
    if (hex.size() == 7) hex += "FF";
    if (auto color = ParseHtmlHex(hex)) return *color;
    engine::Log::Exception("Wrong HEX format");
    return engine::Color::magenta;
}

std::string ColorExtensions::Hex(engine::Color color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    engine::Color32 c(color);
    std::string text = "#";
    // The high digit comes first and is written even when zero, so the text is always nine
    // characters long.
    for (std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

engine::Color ColorExtensions::Invert(engine::Color color) {
    return engine::Color(1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f);
}

}  // namespace Tovarin
