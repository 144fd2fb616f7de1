#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/date_time.h"
#include "engine/text/enum_names.h"
#include "engine/text/time_span.h"

namespace engine {

// One argument of composite formatting: a number, a flag, a text, a date-time, a time span or an
// enumeration member (by name when it has EnumNames, else by number).
class FormatArg {
  public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text, DateTime, TimeSpan };

    template <class T>
    FormatArg(const T& value) {  // NOLINT: implicit on purpose, Format(...) takes any of these
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            kind_ = Kind::Bool;
            signed_ = value ? 1 : 0;
        } else if constexpr (std::is_same_v<U, char>) {
            kind_ = Kind::Text;
            text_ = std::string(1, value);
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            kind_ = Kind::Signed;
            signed_ = value;
            byteSize_ = static_cast<int>(sizeof(U));
        } else if constexpr (std::is_integral_v<U>) {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
            byteSize_ = static_cast<int>(sizeof(U));
        } else if constexpr (std::is_same_v<U, float>) {
            kind_ = Kind::Float;
            double_ = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            kind_ = Kind::Double;
            double_ = static_cast<double>(value);
        } else if constexpr (std::is_same_v<U, engine::DateTime>) {
            kind_ = Kind::DateTime;
            dateTime_ = value;
        } else if constexpr (std::is_same_v<U, engine::TimeSpan>) {
            kind_ = Kind::TimeSpan;
            timeSpan_ = value;
        } else if constexpr (NamedEnum<U>) {
            kind_ = Kind::Text;
            text_ = EnumToString(value);
        } else if constexpr (std::is_enum_v<U>) {
            *this = FormatArg(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_pointer_v<U> && std::is_convertible_v<U, const char*>) {
            kind_ = Kind::Text;
            if (value != nullptr) text_ = value;
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            kind_ = Kind::Text;
            text_ = std::string(std::string_view(value));
        } else {
            static_assert(!sizeof(U), "this type cannot be a format argument");
        }
    }

    Kind kind() const { return kind_; }
    // The argument's text under a format item's format ("00", "F2", "yyyy", ...; empty for the default).
    std::string ToString(std::string_view format) const;

  private:
    Kind kind_ = Kind::Text;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0;
    int byteSize_ = 4;
    std::string text_;
    engine::DateTime dateTime_;
    engine::TimeSpan timeSpan_;
};

// Composite formatting: "{0}: {1:00}" with the arguments in order. A format item is
// {index[,alignment][:format]}: alignment pads with blanks to that width, on the left when positive, on
// the right when negative; "{{" and "}}" stand for braces. A malformed format text or an index without an
// argument throws engine::FormatException. Numbers use the invariant culture.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(std::string_view())};  // never empty
    return FormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace engine
