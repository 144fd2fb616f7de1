#pragma once

#include "battle/combat/ballistic.h"
#include "battle/combat/ballistic_ammo.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// A single-target payload: on the hit it damages the character it was shot at and goes back to the pool
// a moment later (so its flight's last frame is still shown).
class Arrow : public LifetimeManagement::LifetimeBehaviour, public virtual IRangeAmmo {
  public:
    static constexpr float kReturnDelay = 0.3f;

    float Damage() const override { return damage; }
    void SetDamage(float value) override { damage = value; }

    Ballistic* GetBallistic() const { return ballistic.get(); }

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
