#pragma once

#include <string>
#include <tuple>

#include "engine/json/json_record.h"

namespace Tovarin {

// Where the online configuration tables live. These are settings, not secrets; none is built in, so until
// the app sets them the tables are never fetched. Readable from JSON: {"serviceAddress":"https://…",
// "sheetID":"…"}.
struct ConfigServiceSettings {
    // The spreadsheet service's address, "https://host" (a trailing "/" is ignored).
    std::string serviceAddress;
    // The configuration workbook's document id: letters, digits, "-" and "_".
    std::string sheetID;

    static constexpr auto fields =
        std::make_tuple(engine::Field("serviceAddress", &ConfigServiceSettings::serviceAddress),
                        engine::Field("sheetID", &ConfigServiceSettings::sheetID));
};

}  // namespace Tovarin
