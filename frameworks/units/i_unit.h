#pragma once

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/fast_cast.h"
#include "frameworks/units/i_ability.h"

namespace Tovarin::UnitFramework {

// Marker of every unit.
class IUnitBase {
  public:
    virtual ~IUnitBase() = default;
};

// A unit of class U: finds its abilities by class or interface.
template <class U>
class IUnit : public virtual IUnitBase {
  public:
    // The first ability that is a T, or null; answered from a cache after the first query.
    template <class T>
    T* GetAbility() {
        IAbility<U>* found = FindAbility(typeid(T), &IsAbilityOf<T>);
        return engine::FastCast<T>(found);
    }
    // A new list of every ability that is a T, in the unit's order.
    template <class T>
    std::vector<T*> GetAbilities() const {
        std::vector<IAbility<U>*> matching;
        CollectAbilities(&IsAbilityOf<T>, matching);
        std::vector<T*> result;
        result.reserve(matching.size());
        for (IAbility<U>* ability : matching) result.push_back(engine::FastCast<T>(ability));
        return result;
    }

  protected:
    virtual IAbility<U>* FindAbility(std::type_index type, AbilityTypeTest isA) = 0;
    virtual void CollectAbilities(AbilityTypeTest isA, std::vector<IAbility<U>*>& out) const = 0;
};

}  // namespace Tovarin::UnitFramework
