#pragma once

#include <typeindex>

#include "frameworks/units/i_ability_base.h"

namespace Tovarin::UnitFramework {

// The "is a T" test of every registered ability class, by exact type. A unit caches the abilities it
// discovers under their exact types without knowing them statically; this is how it can check such an
// entry again (whether any remaining ability is still of that class) when one is removed.
class AbilityTypeTests {
  public:
    AbilityTypeTests() = delete;

    template <class T>
    static void Register() {
        Add(typeid(T), &IsAbilityOf<T>);
    }
    // Null when the class was not registered.
    static AbilityTypeTest Find(std::type_index type);

  private:
    static void Add(std::type_index type, AbilityTypeTest test);
};

}  // namespace Tovarin::UnitFramework
