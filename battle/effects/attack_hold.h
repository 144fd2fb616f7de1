#pragma once

#include <vector>

#include "battle/world/character.h"
#include "engine/core/object.h"
#include "frameworks/units/i_ability_base.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin {

// The attacks a status effect holds off. A unit's attacks are its agressive abilities (the target search
// feeds them), so every one of them gets the effect as deactivator; exactly those are released again,
// whatever the unit gains or loses meanwhile.
class AttackHold {
  public:
    // Adds `holder` as deactivator of every agressive ability of `unit`; a second call adds the new ones.
    void HoldOff(Character* unit, engine::Object* holder);
    // Removes `holder` from everything it held off.
    void Release(engine::Object* holder);
    bool IsHolding() const { return !held.empty(); }

  private:
    std::vector<UnitFramework::InterfaceRef<UnitFramework::IAbilityBase>> held;
};

}  // namespace Tovarin
