/*
 * Changes a 32-bit balance through SetValue, which raises Changed only when the value differs.
 * Both operators modify the object itself and return it, and their sums stop at the 32-bit limits
 * instead of wrapping.
 */
#include "meta/wallet/currency.h"

#include <algorithm>
#include <limits>

#include "frameworks/util/format_int.h"

namespace Tovarin {

void Currency::SetValue(std::int32_t value) {
    if (value == _value) return;
    // Stored before the event, so handlers that read the currency see the new balance.
    _value = value;
    Changed.Invoke(this);
}

bool Currency::Spend(std::int32_t amount) {
    bool enough = _value >= amount;
    // An amount of 0 or less never changes the balance, so a negative price cannot add money.
    if (enough && amount >= 1) SetValue(_value - amount);
    return enough;
}

std::int32_t Currency::Debt(std::int32_t amount) const {
    if (_value >= amount) return 0;
    // A balance of 30 against a price of 50 gives 20. Widening before the minus sign keeps the
    // lowest 32-bit value from overflowing.
    return SaturatedAdd(amount, -static_cast<std::int64_t>(_value));
}

Currency& Currency::operator+(std::int32_t amount) {
    SetValue(SaturatedAdd(_value, amount));
    return *this;
}

Currency& Currency::operator-(std::int32_t amount) {
    SetValue(SaturatedAdd(_value, -static_cast<std::int64_t>(amount)));
    return *this;
}

std::string Currency::String() const {
    return std::to_string(_value);
}

std::string Currency::PostfixString() const {
    return FormatInt::GetPostfix(_value);
}

std::int32_t Currency::SaturatedAdd(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(a + b, lowest, highest));
}

}  // namespace Tovarin
