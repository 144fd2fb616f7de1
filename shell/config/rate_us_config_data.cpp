/*
 * Pairs each rate-us field name with the member it fills, in a static array, so the returned span
 * stays valid after the call.
 */
#include "shell/config/rate_us_config_data.h"

namespace Tovarin {

std::span<const ParseField<RateUsConfigData>> RateUsConfigData::ParseFields() {
    static const ParseField<RateUsConfigData> fields[] = {
        {"showDelaySeconds", &RateUsConfigData::showDelaySeconds},
        {"minLevelToShow", &RateUsConfigData::minLevelToShow},
    };
    return fields;
}

}  // namespace Tovarin
