#pragma once

#include "battle/heroes/hero_ability.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_ability_base.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// Casts its unit's ultimate as soon as it is ready (an opponent's hero, which no button serves). Active
// exactly while the hero ability is.
class AutoLaunchHeroAbility : public UnitFramework::Ability<Character>,
                              public virtual UnitFramework::IPassiveAbility {
  public:
    ~AutoLaunchHeroAbility() override;

    void PassiveAct() override;

    engine::Ref<HeroAbility> heroAbility;

  protected:
    void Construct() override;
    void Initialize() override;

  private:
    void OnHeroActivated(UnitFramework::IAbilityBase* ability);
    void OnHeroDeactivated(UnitFramework::IAbilityBase* ability);
};

}  // namespace Tovarin
