#pragma once

#include "battle/world/character.h"
#include "frameworks/units/i_ability.h"

namespace Tovarin {

// A character's basic attack; level stats and skills set its strength and pace.
class IAttackAbility : public virtual UnitFramework::IAbility<Character> {
  public:
    virtual float Damage() const = 0;
    virtual void SetDamage(float value) = 0;
    // Seconds per attack cycle (wind-up plus recovery).
    virtual float AttackRate() const = 0;
    virtual void SetAttackRate(float value) = 0;
};

}  // namespace Tovarin
