#pragma once

#include <string>

#include "meta/wallet/currency_type.h"

namespace Tovarin {

// The icon shown beside amounts of one currency (authored data; the shop holds the list).
struct CurrencyInfo {
    CurrencyType type = CurrencyType::Soft;
    std::string icon;  // sprite id
};

}  // namespace Tovarin
