#pragma once

#include <memory>
#include <vector>

#include "battle/combat/health_ability.h"
#include "battle/combat/i_damage_modifier.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// Turns the first lethal hit on a paladin into a 2-second shield for every paladin of its squad: the
// struck one is left at 1 health and the whole squad takes no damage until the shield ends. Once per
// life. The squad is gathered at the first war start by a paladin without a leader.
class PaladinAbility : public UnitFramework::Ability<Character>,
                       public virtual IDamageModifier,
                       public virtual UnitFramework::IPassiveAbility,
                       public virtual UnitFramework::IActiveAbility {
  public:
    enum class AbilityState { None = 0, InProgress = 1, Done = 2 };
    static constexpr float kShieldTime = 2;
    using Siblings = std::vector<engine::Ref<PaladinAbility>>;

    Damage ModifyDamage(Damage damage) override;
    void PassiveAct() override;

    void SetInProgress();
    void SetDone();
    void OnWarStarted(WarManager* war);

    // ---- editor values ----
    engine::Template shieldTemplate;

    AbilityState State() const { return state; }
    PaladinAbility* Leader() const { return leader.get(); }
    // The squad's paladins, shared by all of them; null until grouped.
    const std::shared_ptr<Siblings>& SiblingList() const { return siblings; }

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Ref<PaladinAbility> leader;
    AbilityState state = AbilityState::None;
    float inProgressStartTime = 0;
    std::shared_ptr<Siblings> siblings;
    engine::Ref<HealthAbility> healthAbility;
    engine::Ref<WarManager> subscribedWar;
};

}  // namespace Tovarin
