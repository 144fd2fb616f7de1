#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/format_exception.h"
#include "engine/text/number_text.h"

namespace engine {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

// Names of an enumeration's members, for text conversion. Specialise it next to the enumeration:
//
//   template <> struct engine::EnumNames<Tovarin::Mode> {
//       static constexpr engine::EnumMember<Tovarin::Mode> members[] = {{Tovarin::Mode::Normal, "Normal"},
//                                                                       {Tovarin::Mode::Hard, "Hard"}};
//   };
template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::members;
};

// The member's name; a value without a name gives its number ("7").
template <NamedEnum E>
std::string EnumToString(E value) {
    for (const auto& m : EnumNames<E>::members)
        if (m.value == value) return std::string(m.name);
    return FormatNumber(static_cast<std::underlying_type_t<E>>(value));
}

// By member name (exact letter case unless ignoreCase), or by number ("2", which need not name a member).
template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& value, bool ignoreCase = false) {
    auto trimmed = text;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& m : EnumNames<E>::members) {
        bool same = m.name.size() == trimmed.size();
        for (size_t i = 0; same && i < trimmed.size(); ++i)
            same = ignoreCase ? lower(m.name[i]) == lower(trimmed[i]) : m.name[i] == trimmed[i];
        if (same) {
            value = m.value;
            return true;
        }
    }
    std::underlying_type_t<E> number{};
    if (!trimmed.empty() &&
        (trimmed.front() == '-' || trimmed.front() == '+' ||
         (trimmed.front() >= '0' && trimmed.front() <= '9')) &&
        TryParseInteger(trimmed, number)) {
        value = static_cast<E>(number);
        return true;
    }
    return false;
}

template <NamedEnum E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
    E value{};
    if (!TryParseEnum(text, value, ignoreCase))
        throw FormatException("Requested value '" + std::string(text) + "' was not found");
    return value;
}

}  // namespace engine
