#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/text/text_convert.h"
#include "frameworks/util/type_name.h"

namespace Tovarin {

namespace parse_field_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

template <class T>
std::string ReadableName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "int64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (IsVector<T>::value)
        return ReadableName<typename IsVector<T>::Element>() + "[]";
    else
        return TypeNameOf<T>();
}

}  // namespace parse_field_detail

// Says that a field of a configuration record is read from the table column `Value`. Each record type
// lists its fields in one static table, which the table reader walks:
//
//     static std::span<const ParseField<AppConfigData>> ParseFields() {
//         static const ParseField<AppConfigData> fields[] = {
//             {"adsDelay", &AppConfigData::AdsDelay, "AdsDelay"},
//             {"minLevelToShow", &AppConfigData::MinLevelToShow, "MinLevelToShow"},
//         };
//         return fields;
//     }
//
// A field is a number, flag, text or named enumeration (anything engine::ParseValue converts), or a
// std::vector of one of those, which takes every value of its column.
template <class Record>
class ParseField {
  public:
    template <class Field>
    ParseField(std::string column, Field Record::*member, std::string fieldName = {})
        : Value(std::move(column)),
          fieldName_(fieldName.empty() ? Value : std::move(fieldName)),
          typeName_(parse_field_detail::ReadableName<Field>()),
          isArray_(parse_field_detail::IsVector<Field>::value),
          assign_([member](Record& record, std::span<const std::string> values) {
              record.*member = Convert<Field>(values);
          }) {}

    // The column name.
    std::string Value;

    // The field's name in messages (the column name when none was given).
    const std::string& FieldName() const { return fieldName_; }
    // The field's type in messages: "int", "float", "string", "int[]", an enumeration's C++ name.
    const std::string& TypeName() const { return typeName_; }
    bool IsArray() const { return isArray_; }

    // Converts and stores: an array field takes every value, any other field the first. A value that does
    // not convert throws engine::FormatException and leaves the field as it was; a scalar field given no
    // value throws std::invalid_argument.
    void Assign(Record& record, std::span<const std::string> values) const { assign_(record, values); }

  private:
    template <class Field>
    static Field Convert(std::span<const std::string> values) {
        if constexpr (parse_field_detail::IsVector<Field>::value) {
            Field converted;
            converted.reserve(values.size());
            for (const std::string& text : values)
                converted.push_back(
                    engine::ParseValue<typename parse_field_detail::IsVector<Field>::Element>(text));
            return converted;
        } else {
            if (values.empty()) throw std::invalid_argument("no value to read into a field");
            return engine::ParseValue<Field>(values.front());
        }
    }

    std::string fieldName_;
    std::string typeName_;
    bool isArray_;
    std::function<void(Record&, std::span<const std::string>)> assign_;
};

}  // namespace Tovarin
