#pragma once

#include "battle/team/i_hero_ultimate.h"
#include "battle/team/team_ability.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin {

// The hero button's side of the team unit: it casts the ultimate of the team's own hero. The last hero of
// the team's side to initialize is the one it holds; a hero of another side is never taken.
class HeroUseAbility : public TeamAbility, public LifetimeManagement::ILifetimePerceiver<IHeroUltimate> {
  public:
    IHeroUltimate* HeroAbility() const { return heroAbility.get(); }

    float NormalizedCooldown() const override;
    void UseAbility() override;

    void OnInitialized(IHeroUltimate* initialized) override;
    void OnDisposed(IHeroUltimate* disposed) override;

  private:
    UnitFramework::InterfaceRef<IHeroUltimate> heroAbility;
};

}  // namespace Tovarin
