#pragma once

#include "engine/core/game_object.h"
#include "frameworks/time/updatable.h"
#include "frameworks/units/i_ability_component.h"
#include "frameworks/units/i_act_ability.h"
#include "frameworks/units/interface_ref.h"

namespace Tovarin::UnitFramework {

// Holds the acting ability on its own object off for `cooldown` seconds of game time after each act.
// Without an acting ability on its object it fails when it wakes.
class CooldownComponent : public engine::Behaviour,
                          public IAbilityComponent,
                          public TimeManagement::IUpdatable {
  public:
    // Seconds of scaled game time; a scene setting.
    float cooldown = 0;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }
    void OnUpdate() override;

    IActAbility* Ability() const { return ability.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnActed(IActAbility* acted);

    InterfaceRef<IActAbility> ability;
    float lastAct = 0;
};

}  // namespace Tovarin::UnitFramework
