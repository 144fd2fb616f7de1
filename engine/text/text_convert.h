#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/enum_names.h"
#include "engine/text/format_exception.h"
#include "engine/text/number_text.h"

namespace engine {

// The general text-to-value conversion for table cells and similar texts, in the invariant culture:
// integers, floats, flags, texts, and enumerations by member name (see EnumNames).
template <class T>
bool TryParseValue(std::string_view text, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        value = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        return TryParseBool(text, value);
    } else if constexpr (std::is_integral_v<T>) {
        return TryParseInteger(text, value);
    } else if constexpr (std::is_same_v<T, float>) {
        return TryParseFloat(text, value);
    } else if constexpr (std::is_same_v<T, double>) {
        return TryParseDouble(text, value);
    } else if constexpr (NamedEnum<T>) {
        return TryParseEnum(text, value);
    } else {
        static_assert(!sizeof(T),
                      "no text conversion for this type (an enumeration needs engine::EnumNames)");
    }
}

// As TryParseValue, but throws engine::FormatException naming the text ("'abc' is not a valid integer").
template <class T>
T ParseValue(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text);
    } else if constexpr (std::is_integral_v<T>) {
        return ParseInteger<T>(text);
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(text);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDouble(text);
    } else if constexpr (NamedEnum<T>) {
        return ParseEnum<T>(text);
    } else {
        static_assert(!sizeof(T),
                      "no text conversion for this type (an enumeration needs engine::EnumNames)");
    }
}

}  // namespace engine
