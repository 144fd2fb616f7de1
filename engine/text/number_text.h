#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Number and flag text in the invariant culture. The process locale is never consulted: "1.5" is one and
// a half on every machine, and "1,5" is not a number.
//
// Accepted number text: optional white space, an optional "+" or "-", digits; floats also take a "."
// fraction, an exponent ("1e5", "2.5E-3"), and "Infinity" / "NaN" (any letter case), then optional white
// space. Parse* throw engine::FormatException; TryParse* leave the value alone and return false.

int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
// "True" or "False" in any letter case, white space around allowed.
bool ParseBool(std::string_view text);

bool TryParseInt(std::string_view text, int& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseFloat(std::string_view text, float& value);
bool TryParseDouble(std::string_view text, double& value);
bool TryParseBool(std::string_view text, bool& value);

namespace text_detail {
bool TryParseSigned(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value);
bool TryParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value);
std::string FormatSigned(std::int64_t value, std::string_view format, int byteSize);
std::string FormatUnsigned(std::uint64_t value, std::string_view format, int byteSize);
[[noreturn]] void ThrowNotA(std::string_view text, std::string_view what);
}  // namespace text_detail

// Any integer type, with its own range.
template <std::integral I>
bool TryParseInteger(std::string_view text, I& value) {
    if constexpr (std::is_same_v<I, bool>) {
        return TryParseBool(text, value);
    } else if constexpr (std::is_signed_v<I>) {
        std::int64_t v = 0;
        if (!text_detail::TryParseSigned(text, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                                         v))
            return false;
        value = static_cast<I>(v);
        return true;
    } else {
        std::uint64_t v = 0;
        if (!text_detail::TryParseUnsigned(text, std::numeric_limits<I>::max(), v)) return false;
        value = static_cast<I>(v);
        return true;
    }
}

template <std::integral I>
I ParseInteger(std::string_view text) {
    I value{};
    if (!TryParseInteger(text, value)) text_detail::ThrowNotA(text, "integer");
    return value;
}

// Shortest text that reads back to the same value: 0.1f gives "0.1", 3 gives "3", 1e7f gives "1E+07",
// 1.5e-5 gives "1.5E-05"; "NaN", "Infinity", "-Infinity".
std::string FloatToString(float value);
std::string DoubleToString(double value);
std::string BoolToString(bool value);  // "True" / "False"

// Numeric format texts, as used by composite formatting ("{0:00}"):
// - standard: "D4" (integers: at least 4 digits), "F2" (2 decimals), "N0" (thousands separated, 0
//   decimals), "E3", "G", "G5", "R", "X" / "x" (integers: hex);
// - custom: "0" (a digit always shown), "#" (a digit shown when significant), "." (decimal point), ","
//   (between digit placeholders: thousands groups; right before the point: divide by 1000), "%" (times
//   100), 'quoted' and \escaped literals; other characters stand for themselves.
// An empty format is the default text (FloatToString for floats). Fixed and custom formats round the first
// 7 (float) or 15 (double) significant digits, halves away from zero, so 2.5 with "0" gives "3"; a value
// that rounds to zero shows no minus sign. An invalid standard format throws engine::FormatException.
std::string FormatFloat(float value, std::string_view format = {});
std::string FormatDouble(double value, std::string_view format = {});

template <class T>
requires std::is_arithmetic_v<T> std::string FormatNumber(T value, std::string_view format = {}) {
    if constexpr (std::is_same_v<T, bool>) {
        return BoolToString(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FormatFloat(value, format);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatDouble(static_cast<double>(value), format);
    } else if constexpr (std::is_signed_v<T>) {
        return text_detail::FormatSigned(value, format, static_cast<int>(sizeof(T)));
    } else {
        return text_detail::FormatUnsigned(value, format, static_cast<int>(sizeof(T)));
    }
}

}  // namespace engine
