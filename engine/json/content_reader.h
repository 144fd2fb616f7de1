#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/storage/persistent_files.h"

#ifndef TOVARIN_SOURCE_DIR
// Without a definition from the build, the content folder is looked up relative to the working
// directory.
#define TOVARIN_SOURCE_DIR "."
#endif

namespace engine {

// The folder of the authored content: $TOVARIN_CONTENT when set, else the source tree's content folder.
inline std::filesystem::path ContentRoot() {
    const char* content = std::getenv("TOVARIN_CONTENT");
    // A variable that is set but empty counts as unset.
    if (content != nullptr && content[0] != '\0') return std::filesystem::path(content);
    return std::filesystem::path(TOVARIN_SOURCE_DIR) / "content";
}

// A fault in authored content or a strictly read data file: "<file>: <field>: <message>".
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Strict reading of an authored JSON file: every fault throws ContentError with "<file>: <field>: <message>".
class ContentReader {
    using Error = ContentError;

  public:
    using Json = nlohmann::json;

    explicit ContentReader(const std::string& source) : source_(source) {}

    // The text of an authored file, or `Error` "<file>: cannot be read".
    static std::string ReadFile(const std::filesystem::path& file) {
        std::optional<std::string> text = File::ReadAllText(file.string());
        // Only an absent result is a fault here; an empty text is passed on and fails in
        // ParseDocument.
        if (!text) throw Error(file.string() + ": cannot be read");
        return *text;
    }

    // The parsed document, or `Error` "<source>: not valid JSON (...)".
    Json ParseDocument(std::string_view text) const {
        try {
            return Json::parse(text);
        } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number like 1e999
            throw Error(source_ + ": not valid JSON (" + e.what() + ")");
        }
    }

    // Being noreturn, it lets a checker use the value right after its test, as Member does with
    // found. Source "a.json", field "size" and message "missing" give "a.json: size: missing".
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw Error(source_ + ": " + field + ": " + message);
    }

    // key is what is looked up, field is the full path for the message. Pass the value through
    // Object first: find on anything else also gives end(), which would be reported as "missing".
    // The result refers into the document, which must outlive it.
    const Json& Member(const Json& object, const std::string& field, const char* key) const {
        auto found = object.find(key);
        if (found == object.end()) Fail(field, "missing");
        return *found;
    }

    // A misspelt field must not be silently ignored.
    void OnlyKeys(const Json& object, const std::string& field,
                  std::initializer_list<const char*> keys) const {
        // Expects an object: items() on an array yields the indexes as keys, so "0" would be
        // reported as an unknown field.
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) Fail(Join(field, key), "unknown field");
        }
    }

    // Returns its argument, so the check can be wrapped around a lookup; no copy is made.
    const Json& Object(const Json& value, const std::string& field) const {
        if (!value.is_object()) Fail(field, "must be an object");
        return value;
    }

    const Json& Array(const Json& value, const std::string& field) const {
        if (!value.is_array()) Fail(field, "must be an array");
        return value;
    }

    std::string Name(const Json& value, const std::string& field) const {
        if (!value.is_string()) Fail(field, "must be a text");
        std::string text = value.get<std::string>();
        if (text.empty()) Fail(field, "must not be empty");
        return text;
    }

    bool Flag(const Json& value, const std::string& field) const {
        if (!value.is_boolean()) Fail(field, "must be true or false");
        return value.get<bool>();
    }

    float Number(const Json& value, const std::string& field) const {
        if (!value.is_number()) Fail(field, "must be a number");
        float number = value.get<float>();
        // JSON text cannot spell infinity, but a number too large for a float, such as 1e300,
        // becomes infinite in the conversion above.
        if (!std::isfinite(number)) Fail(field, "must be a finite number");
        return number;
    }

    int Integer(const Json& value, const std::string& field, int lo, int hi) const {
        if (!value.is_number_integer()) Fail(field, "must be a whole number");
        // Above the signed range the stored unsigned value would read back negative.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(hi))
            Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        long long number = value.get<long long>();
        if (number < lo || number > hi)
            Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(number);
    }

    // An empty field stands for the document itself and adds no dot. Together with Index this
    // builds paths such as "waves[2].count".
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, size_t index) {
        return field + "[" + std::to_string(index) + "]";
    }
    static std::string Quote(const std::string& text) { return "\"" + text + "\""; }

  private:
    std::string source_;  // owned: callers pass temporaries
};

}  // namespace engine
