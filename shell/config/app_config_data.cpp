/*
 * Ties each app table column to its member and to the field name used in log messages.
 */
#include "shell/config/app_config_data.h"

namespace Tovarin {

std::span<const ParseField<AppConfigData>> AppConfigData::ParseFields() {
    // Static because the returned span only points at it.
    static const ParseField<AppConfigData> fields[] = {
        {"adsDelay", &AppConfigData::AdsDelay, "AdsDelay"},
        {"minLevelToShow", &AppConfigData::MinLevelToShow, "MinLevelToShow"},
    };
    return fields;
}

}  // namespace Tovarin
