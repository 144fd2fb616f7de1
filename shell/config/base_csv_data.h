#pragma once

#include <exception>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frameworks/util/parse_field.h"

namespace Tovarin {

// One record of a configuration table: each column name with its values, the record line's cell first,
// then the non-empty cells of its continuation lines.
using CsvRecord = std::map<std::string, std::vector<std::string>>;

// Base of configuration record types. A record type sets its defaults in its member initializers, lists
// its columns in a static ParseFields() table, and binds in its record constructor:
//
//     explicit AppConfigData(const CsvRecord& record) { Bind(*this, record); }
//
// so a missing or empty column keeps the default. Values are read in the invariant culture.
class BaseCsvData {
  protected:
    BaseCsvData() = default;

    // Fills every listed field from its column. A missing column, or a value that does not convert, is
    // logged; that field keeps its value and binding goes on with the next.
    template <class Record>
    static void Bind(Record& self, const CsvRecord& record) {
        for (const ParseField<Record>& field : Record::ParseFields()) {
            auto column = record.find(field.Value);
            if (column == record.end()) {
                engine::Log::Error("Cant find '" + field.Value + "' key for field '" + field.FieldName() +
                                   "'");
                continue;
            }
            const std::vector<std::string>& values = column->second;
            // An empty first value means the cell was left blank: keep the default.
            if (values.empty() || values.front().empty()) continue;
            try {
                field.Assign(self, values);
            } catch (const std::exception& error) {
                engine::Log::Exception(error);
                engine::Log::Error(CantParseMessage(field.FieldName(), field.Value,
                                                    field.IsArray() ? JoinValues(values) : values.front(),
                                                    field.TypeName()));
            }
        }
    }

  private:
    static std::string CantParseMessage(const std::string& fieldName, const std::string& column,
                                        const std::string& value, const std::string& typeName);
    static std::string JoinValues(std::span<const std::string> values);
};

}  // namespace Tovarin
