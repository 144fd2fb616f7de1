#pragma once

#include <span>

#include "shell/config/base_csv_data.h"

namespace Tovarin {

// The rate-us table: the wait before the prompt comes back, and the level from which it may open.
class RateUsConfigData : public BaseCsvData {
  public:
    int showDelaySeconds = 259200;  // 3 days
    int minLevelToShow = 4;

    RateUsConfigData() = default;
    explicit RateUsConfigData(const CsvRecord& record) { Bind(*this, record); }

    static std::span<const ParseField<RateUsConfigData>> ParseFields();
};

}  // namespace Tovarin
