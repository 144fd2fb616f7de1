/*
 * Holds the parts of the JSON record mapping that do not depend on the mapped type. The Write and
 * Read templates pick a branch by C++ type and come here for float formatting, range-checked
 * numbers, field paths and warnings. The number readers return false and leave their output alone
 * when a value does not fit, so the calling template can report the field and keep what the record
 * held.
 */
#include "engine/json/json_record.h"

#include <array>
#include <charconv>

#include "engine/core/log.h"

namespace engine {

namespace json_detail {

namespace {

const char* KindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a flag";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace

// JSON has no literal for NaN or the infinities, so they become the texts that ReadFloating
// accepts back. Write sends non-finite doubles here too.
Json FloatValue(float value) {
    if (std::isnan(value)) return Json("NaN");
    if (std::isinf(value)) return Json(value < 0 ? "-Infinity" : "Infinity");
    // The double nearest to the float's shortest text, so that 0.1f is written as 0.1.
    std::array<char, 32> buffer{};
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double 0.1.
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    double widened = 0;
    std::from_chars(buffer.data(), end, widened);
    return Json(widened);
}

bool ReadFloating(const Json& json, double& value) {
    if (json.is_number()) {
        value = json.get<double>();
        return true;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "NaN")
            value = std::numeric_limits<double>::quiet_NaN();
        else if (text == "Infinity")
            value = std::numeric_limits<double>::infinity();
        else if (text == "-Infinity")
            value = -std::numeric_limits<double>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool ReadSigned(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& value) {
    // Tested first because is_number_integer is also true for unsigned values. min needs no check,
    // as Read passes the limits of a signed type. For a 32-bit int, 3000000000 exceeds 2147483647
    // and is refused.
    if (json.is_number_unsigned()) {
        auto v = json.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(max)) return false;
        value = static_cast<std::int64_t>(v);
        return true;
    }
    if (json.is_number_integer()) {
        auto v = json.get<std::int64_t>();
        if (v < min || v > max) return false;
        value = v;
        return true;
    }
    if (json.is_number_float()) {  // 3.0 is an integer; 3.5 is not
        double d = json.get<double>();
        // The range test is negated so that NaN, which fails both comparisons, is refused too.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::trunc(d))
            return false;
        if (d >= 9223372036854775807.0) return false;  // max of int64 rounds up to 2^63 as a double
        value = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

bool ReadUnsigned(const Json& json, std::uint64_t max, std::uint64_t& value) {
    if (json.is_number_unsigned()) {
        auto v = json.get<std::uint64_t>();
        if (v > max) return false;
        value = v;
        return true;
    }
    if (json.is_number_integer()) return false;  // negative
    if (json.is_number_float()) {
        double d = json.get<double>();
        if (!(d >= 0 && d <= static_cast<double>(max)) || d != std::trunc(d)) return false;
        // The literal rounds to 2^64, as does the largest uint64 in the test above, so 2^64 itself
        // has to be stopped here, before a cast that could not hold it.
        if (d >= 18446744073709551615.0) return false;
        value = static_cast<std::uint64_t>(d);
        return true;
    }
    return false;
}

void ReportField(const std::string& path, std::string_view expected, const Json& found) {
    Log::Warning("JSON field '" + (path.empty() ? std::string("(document)") : path) + "' holds " +
                 KindName(found) + " where " + std::string(expected) + " belongs; the value is kept");
}

std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

bool Parse(std::string_view text, Json& json, std::string* error) {
    try {
        // The assignment happens only after a successful parse, so json is unchanged on failure.
        json = Json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for 1e999
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace json_detail

// Indent -1 gives the compact form, and false leaves non-ASCII characters unescaped. With replace,
// invalid UTF-8 becomes U+FFFD where the default handler would throw.
std::string ToJsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
