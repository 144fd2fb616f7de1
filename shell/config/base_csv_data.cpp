/*
 * Builds the message that Bind logs when a column's value does not convert.
 */
#include "shell/config/base_csv_data.h"

#include "engine/text/composite_format.h"

namespace Tovarin {

std::string BaseCsvData::CantParseMessage(const std::string& fieldName, const std::string& column,
                                          const std::string& value, const std::string& typeName) {
    return engine::Format("Cant parse field '{0}' with key '{1}' value of '{2}' to type '{3}'", fieldName,
                          column, value, typeName);
}

std::string BaseCsvData::JoinValues(std::span<const std::string> values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator precedes every value but the first: "10" and "x" give "10, x", and no
        // values give an empty text.
        if (i) text += ", ";
        text += values[i];
    }
    return text;
}

}  // namespace Tovarin
