#pragma once

#include "frameworks/units/i_ability_base.h"

namespace Tovarin::UnitFramework {

// An ability of a unit of class U. The unit drives its lifecycle: constructed inside the unit's
// construction, initialized inside the unit's initialization, disposed inside the unit's disposal.
template <class U>
class IAbility : public virtual IAbilityBase {
  public:
    // The owning unit, or null.
    virtual U* Unit() const = 0;
    virtual void AbilityConstruct(U* unit) = 0;
    virtual void AbilityInitialize(U* unit) = 0;
    virtual void AbilityDispose(U* unit) = 0;

    // The owning unit's ability that is a T, or null.
    template <class T>
    T* GetAbility() const {
        U* unit = Unit();
        return unit ? unit->template GetAbility<T>() : nullptr;
    }
};

}  // namespace Tovarin::UnitFramework
