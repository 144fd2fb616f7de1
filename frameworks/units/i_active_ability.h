#pragma once

#include "frameworks/units/i_ability_base.h"

namespace Tovarin::UnitFramework {

// An ability held off until something adds an activator (see ActiveAbilitySystem).
class IActiveAbility : public virtual IAbilityBase {};

}  // namespace Tovarin::UnitFramework
