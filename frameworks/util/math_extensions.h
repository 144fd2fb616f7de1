/*
 * Tests a value against a lower and an upper bound; with min above max, no value passes.
 */
#pragma once

#include <type_traits>

namespace Tovarin {

class MathExtensions {
  public:
    MathExtensions() = delete;

    // Both ends are included.
    template <class T>
    static constexpr bool isBetween(T current, std::type_identity_t<T> min, std::type_identity_t<T> max) {
        return min <= current && current <= max;
    }
};

}  // namespace Tovarin
