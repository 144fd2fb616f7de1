#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/text/date_time.h"
#include "engine/text/enum_names.h"

namespace engine {

// One field of a record type, for JSON documents: its key and the member it maps to.
template <class C, class M>
struct Field {
    const char* name;
    M C::*member;
    constexpr Field(const char* key, M C::*pointer) : name(key), member(pointer) {}
};

// A record lists its fields in declaration order, which is the key order of its documents:
//
//   struct SquadData {
//       std::string name;
//       int level = 0;
//       static constexpr auto fields = std::make_tuple(engine::Field("name", &SquadData::name),
//                                                      engine::Field("level", &SquadData::level));
//   };
//
// For a type that cannot be edited, specialise JsonFields<T> with the same static member instead.
template <class T>
struct JsonFields {};

template <class T>
concept JsonRecord = requires {
    JsonFields<T>::fields;
}
|| requires {
    T::fields;
};

// Value mapping: bool as true/false; integers and enumerations as numbers (enumerations with EnumNames
// also read their member names); float as its shortest round-trip text (0.1f is 0.1, 3 is 3.0; NaN and
// infinities as the texts "NaN", "Infinity", "-Infinity"); std::string as text; DateTime as ISO 8601
// (DateTime::ToIsoString); records as objects; std::vector as arrays; std::map<std::string, T> as objects;
// std::optional and std::unique_ptr as null when empty.
//
// Reading: a key missing from the document keeps the record's value; unknown keys are ignored; a value of
// the wrong kind or out of range is logged as a warning naming the field ("squads[2].level") and keeps
// the record's value, so one bad field never costs the rest.

namespace json_detail {

using Json = nlohmann::ordered_json;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr const auto& FieldsOf() {
    if constexpr (requires { JsonFields<T>::fields; })
        return JsonFields<T>::fields;
    else
        return T::fields;
}

Json FloatValue(float value);
bool ReadFloating(const Json& json, double& value);
bool ReadSigned(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& value);
bool ReadUnsigned(const Json& json, std::uint64_t max, std::uint64_t& value);
void ReportField(const std::string& path, std::string_view expected, const Json& found);
std::string Join(const std::string& path, std::string_view key);
std::string Index(const std::string& path, size_t index);

template <class T>
Json Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatValue(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::isfinite(value) ? Json(value) : FloatValue(static_cast<float>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Json(value.ToIsoString());
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value) {
        return value ? Write(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value) array.push_back(Write<typename T::value_type>(element));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) object[key] = Write(element);
        return object;
    } else if constexpr (JsonRecord<T>) {
        Json object = Json::object();
        std::apply([&](const auto&... field) { ((object[field.name] = Write(value.*(field.member))), ...); },
                   FieldsOf<T>());
        return object;
    } else {
        static_assert(!sizeof(T), "this type has no JSON mapping (a record needs a `fields` list)");
    }
}

template <class T>
void Read(const Json& json, T& value, const std::string& path);

template <class T, class C, class M>
void ReadField(const Json& object, T& record, const Field<C, M>& field, const std::string& path) {
    auto found = object.find(field.name);
    if (found != object.end()) Read(*found, record.*(field.member), Join(path, field.name));
}

template <class T>
void Read(const Json& json, T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (json.is_boolean())
            value = json.get<bool>();
        else
            ReportField(path, "true or false", json);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (NamedEnum<T>) {
            if (json.is_string()) {
                if (!TryParseEnum(json.get_ref<const std::string&>(), value))
                    ReportField(path, "a member name", json);
                return;
            }
        }
        U number{};
        bool ok = false;
        if constexpr (std::is_signed_v<U>) {
            std::int64_t v = 0;
            ok = ReadSigned(json, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), v);
            number = static_cast<U>(v);
        } else {
            std::uint64_t v = 0;
            ok = ReadUnsigned(json, std::numeric_limits<U>::max(), v);
            number = static_cast<U>(v);
        }
        if (ok)
            value = static_cast<T>(number);
        else
            ReportField(path, "an enumeration number", json);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        std::int64_t v = 0;
        if (ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v))
            value = static_cast<T>(v);
        else
            ReportField(path, "an integer in range", json);
    } else if constexpr (std::is_integral_v<T>) {
        std::uint64_t v = 0;
        if (ReadUnsigned(json, std::numeric_limits<T>::max(), v))
            value = static_cast<T>(v);
        else
            ReportField(path, "an unsigned integer in range", json);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        if (ReadFloating(json, v) && (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<T>::max()))
            value = static_cast<T>(v);
        else
            ReportField(path, "a number in range", json);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_string())
            value = json.get<std::string>();
        else
            ReportField(path, "a text", json);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        DateTime parsed;
        if (json.is_string() && DateTime::TryParseIso(json.get_ref<const std::string&>(), parsed))
            value = parsed;
        else
            ReportField(path, "an ISO 8601 date text", json);
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner = value ? *value : typename T::value_type{};
            Read(json, inner, path);
            value = std::move(inner);
        }
    } else if constexpr (IsUniquePtr<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            if (!value) value = std::make_unique<typename T::element_type>();
            Read(json, *value, path);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            ReportField(path, "an array", json);
            return;
        }
        T list;
        list.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            Read(json[i], element, Index(path, i));
            list.push_back(std::move(element));
        }
        value = std::move(list);
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) {
            ReportField(path, "an object", json);
            return;
        }
        T map;
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename T::mapped_type element{};
            Read(it.value(), element, Join(path, it.key()));
            map.emplace(it.key(), std::move(element));
        }
        value = std::move(map);
    } else if constexpr (JsonRecord<T>) {
        if (!json.is_object()) {
            ReportField(path, "an object", json);
            return;
        }
        std::apply([&](const auto&... field) { (ReadField(json, value, field, path), ...); }, FieldsOf<T>());
    } else {
        static_assert(!sizeof(T), "this type has no JSON mapping (a record needs a `fields` list)");
    }
}

bool Parse(std::string_view text, Json& json, std::string* error);

}  // namespace json_detail

template <class T>
nlohmann::ordered_json ToJsonValue(const T& value) {
    return json_detail::Write(value);
}

// Compact text (no blanks), keys in field order, UTF-8.
std::string ToJsonText(const nlohmann::ordered_json& json);

template <class T>
std::string ToJson(const T& value) {
    return ToJsonText(json_detail::Write(value));
}

// Reads a document into `value`. Returns false, leaving `value` untouched, when the text is not JSON or
// its top level does not fit (not an object for a record; null is accepted for optional / unique_ptr);
// `error` then says why.
template <class T>
bool FromJsonValue(const nlohmann::ordered_json& json, T& value, std::string* error = nullptr) {
    if constexpr (JsonRecord<T>) {
        if (!json.is_object()) {
            if (error) *error = "the document is not a JSON object";
            return false;
        }
    } else if constexpr (json_detail::IsOptional<T>::value || json_detail::IsUniquePtr<T>::value) {
        using Inner = std::remove_cvref_t<decltype(*value)>;
        if (JsonRecord<Inner> && !json.is_null() && !json.is_object()) {
            if (error) *error = "the document is neither null nor a JSON object";
            return false;
        }
    }
    json_detail::Read(json, value, std::string());
    return true;
}

template <class T>
bool FromJson(std::string_view text, T& value, std::string* error = nullptr) {
    nlohmann::ordered_json json;
    if (!json_detail::Parse(text, json, error)) return false;
    return FromJsonValue(json, value, error);
}

}  // namespace engine
