#pragma once

namespace Tovarin {

// What a hero's own ability implements so that the war can hold it off while the armies wait and let it
// go when the fight starts. The ability must also be a UnitFramework::IAbilityBase (every Ability is);
// the war reaches the deactivator calls through that.
class IHeroAbility {
  public:
    virtual ~IHeroAbility() = default;
};

}  // namespace Tovarin
