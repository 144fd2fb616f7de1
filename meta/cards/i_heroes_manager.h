#pragma once

#include "battle/army/squad_info.h"

namespace Tovarin {

// The heroes roster, as hero cards reach it.
class IHeroesManager {
  public:
    virtual ~IHeroesManager() = default;
    // A found hero gains one upgrade card; a hero not found yet is found.
    virtual void AddOrUpgrade(const SquadInfoPtr& hero) = 0;
    virtual bool IsFound(const SquadInfoPtr& hero) const = 0;
};

}  // namespace Tovarin
