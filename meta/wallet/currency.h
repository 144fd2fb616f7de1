#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"

namespace Tovarin {

// An integer balance (coins or gems). Every grant and charge goes through the value setter, so Changed
// tells the counters and the save about each real change, and about nothing else.
//
// Arithmetic is done in 64 bits and saturates at the 32-bit limits: a huge grant tops out instead of
// wrapping into a negative balance. No other bound is enforced; a balance may be set below zero.
class Currency {
  public:
    Currency() = default;
    explicit Currency(std::int32_t value) : _value(value) {}
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    // Raised after the value changed, with this currency.
    engine::Event<Currency*> Changed;

    std::int32_t Value() const { return _value; }
    // Equal to the current value: nothing happens.
    void SetValue(std::int32_t value);

    // True when the balance covers the amount; only then, and only for an amount of 1 or more, is it
    // taken. 0 or a negative amount: true, nothing changes.
    bool Spend(std::int32_t amount);
    // What is missing to pay the amount; 0 when the balance covers it.
    std::int32_t Debt(std::int32_t amount) const;
    bool HasAmount(std::int32_t amount) const { return _value >= amount; }

    // In place, through the setter: `bag.SoftCoin + 100` grants 100 coins. Returns this same currency.
    Currency& operator+(std::int32_t amount);
    Currency& operator-(std::int32_t amount);

    // "12345"
    std::string String() const;
    // "12.34 k", as the counters show it.
    std::string PostfixString() const;

  private:
    // a + b of two 32-bit values, saturated to the 32-bit range.
    static std::int32_t SaturatedAdd(std::int64_t a, std::int64_t b);

    std::int32_t _value = 0;
};

}  // namespace Tovarin
