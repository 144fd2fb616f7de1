#pragma once

#include "battle/army/squad_info.h"

namespace Tovarin {

// The stored hero levels (1-based; 0 while the hero is not found), as the inventory loader sees them. The
// heroes roster, a component of the scene found by type, implements it.
class IHeroesRoster {
  public:
    virtual ~IHeroesRoster() = default;

    virtual int GetLevel(const SquadInfoPtr& hero) const = 0;
    virtual void SetLevel(const SquadInfoPtr& hero, int level) = 0;
};

}  // namespace Tovarin
