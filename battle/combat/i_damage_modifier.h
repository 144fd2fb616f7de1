#pragma once

#include "battle/combat/damage.h"

namespace Tovarin {

// Changes an incoming hit before defence applies (a shield that soaks part of it, say).
class IDamageModifier {
  public:
    virtual ~IDamageModifier() = default;
    virtual Damage ModifyDamage(Damage damage) = 0;
};

}  // namespace Tovarin
