#pragma once

#include <span>

#include "shell/config/base_csv_data.h"

namespace Tovarin {

// The app table: ad spacing and the level from which ads are shown.
class AppConfigData : public BaseCsvData {
  public:
    float AdsDelay = 0;
    int MinLevelToShow = 7;

    AppConfigData() = default;
    explicit AppConfigData(const CsvRecord& record) { Bind(*this, record); }

    static std::span<const ParseField<AppConfigData>> ParseFields();
};

}  // namespace Tovarin
