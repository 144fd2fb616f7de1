#pragma once

#include "battle/combat/ballistic.h"
#include "battle/combat/ballistic_ammo.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// An area payload: on the hit it damages every character of the target's side within range of the aim
// point and leaves a pooled explosion on the ground there.
class Bomb : public LifetimeManagement::LifetimeBehaviour, public virtual IRangeAmmo {
  public:
    static constexpr float kReturnDelay = 0.3f;
    static constexpr float kExplosionLifetime = 5;

    float Damage() const override { return damage; }
    void SetDamage(float value) override { damage = value; }

    Ballistic* GetBallistic() const { return ballistic.get(); }

    // ---- editor values ----
    float range = 1;  // blast radius
    engine::Template explosionTemplate;

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void OnHit(Ballistic* hit);

    float damage = 0;
    engine::Ref<Ballistic> ballistic;
    engine::Connection hitConnection;
};

}  // namespace Tovarin
