#pragma once

#include "battle/world/character.h"
#include "frameworks/units/i_ability.h"

namespace Tovarin {

// A hero's ultimate as the hero button casts it. Cooldowns are in game time.
class IHeroUltimate : public virtual UnitFramework::IAbility<Character> {
  public:
    virtual float Cooldown() const = 0;
    // The game time from which the next cast is allowed.
    virtual double CooldownEnd() const = 0;
    virtual void UseHeroAbility() = 0;
};

}  // namespace Tovarin
