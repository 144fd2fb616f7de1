#pragma once

#include <cstdint>

namespace Tovarin {

// How a price is paid. Stored in data assets by number, so the values are fixed.
enum class CurrencyType : std::int32_t {
    Soft = 0,       // coins
    Hard = 1,       // gems
    Real = 2,       // a store price; nothing in the game can pay it
    AdsReward = 3,  // paid by watching a rewarded video
    start = 4,
};

}  // namespace Tovarin
