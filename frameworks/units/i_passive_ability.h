#pragma once

#include "frameworks/units/i_ability_base.h"

namespace Tovarin::UnitFramework {

// An ability that works continuously: the passive system calls PassiveAct once per frame while it is
// active, instead of the ability registering its own per-frame call.
class IPassiveAbility : public virtual IAbilityBase {
  public:
    virtual void PassiveAct() = 0;
};

}  // namespace Tovarin::UnitFramework
