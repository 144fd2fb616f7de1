#pragma once

#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/effects/attack_hold.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/render/renderer.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// Turns its unit into a sheep: the unit's own model (the renderer of its AnimatorAbility) is switched
// off and the effect's sheep model shown instead, and its attacks are held off. The first hit (lethal or
// not, applied as usual) or the end of effectTime seconds of game time turns it back. A puff from
// effectTemplate marks both changes. A unit holds one sheep at a time.
class SheepEffectAbility : public UnitFramework::Ability<Character>,
                           public virtual UnitFramework::IPassiveAbility {
  public:
    // The puffs stand this long (game time).
    static constexpr float kEffectLifetime = 5;

    void PassiveAct() override;

    // ---- editor values ----
    float effectTime = 5;
    // The sheep, inside the effect's own object; shown while the effect lasts.
    engine::Ref<engine::GameObject> model;
    // The puff, placed 1 above the unit at the start and at the end.
    engine::Template effectTemplate;

    float StartTime() const { return startTime; }
    // The unit's health while subscribed to its hits.
    HealthAbility* Health() const { return healthAbility.get(); }

  protected:
    void Initialize() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void OnDamaged(HealthAbility* health, Tovarin::Damage hit);
    void Puff(Character* unit) const;

    float startTime = 0;
    engine::Ref<HealthAbility> healthAbility;
    engine::Ref<engine::Renderer> hiddenRenderer;
    AttackHold attacks;
};

}  // namespace Tovarin
