#pragma once

#include "engine/core/event.h"
#include "frameworks/units/i_ability_base.h"

namespace Tovarin::UnitFramework {

// An ability that acts on demand and reports each act with the ability.
class IActAbility : public virtual IAbilityBase {
  public:
    virtual engine::Event<IActAbility*>& Acted() = 0;
    virtual void Act() = 0;
};

// An act that takes a while: ActStarted when it begins, Acted when it is done.
class IAsyncActAbility : public virtual IActAbility {
  public:
    virtual engine::Event<IActAbility*>& ActStarted() = 0;
};

}  // namespace Tovarin::UnitFramework
