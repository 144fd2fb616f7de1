#pragma once

#include <vector>

#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "frameworks/units/i_ability.h"

namespace Tovarin {

// An ability of a unit that attacks: the target acquisition system gives it the nearest character of a
// side it attacks.
class IAgressiveAbility : public virtual UnitFramework::IAbility<Character> {
  public:
    // The sides this unit attacks; read once, when the attacker registers. Empty: the system's defaults.
    virtual const std::vector<CharactersGroupPtr>& AgressableGroups() const = 0;
    // The army field sets the sides when it places a squad.
    virtual void SetAgressableGroups(std::vector<CharactersGroupPtr> groups) = 0;
    // The current target, or null.
    virtual Character* AgroTarget() const = 0;
    virtual void SetAgroTarget(Character* target) = 0;
    // Whether the system should search a target for it this frame; read once per update.
    virtual bool NeedsTarget() const = 0;
};

}  // namespace Tovarin
