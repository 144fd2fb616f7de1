#pragma once

#include "battle/world/character.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// The flight record of a pooled projectile. The shooter sets the four flight values before the
// projectile initializes; the ballistic system copies them then and flies it on a parabolic arc, raising
// OnHit once when it arrives.
class Ballistic : public LifetimeManagement::LifetimeBehaviour, public virtual IEngineObject {
  public:
    static constexpr float kDefaultUpPerMeter = 6;
    static constexpr float kDefaultDurationPerMeter = 1.0f / 30;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Raises OnHit now.
    void ForceHitEvent() { OnHit.Invoke(this); }

    // Fills in the flight time and arc height for a flight from `start` of `distance` metres.
    void SetFlight(engine::Vector3 start, engine::Vector3 target, float distance);

    engine::Event<Ballistic*> OnHit;
    engine::Vector3 targetPosition;
    engine::Ref<Character> targetCharacter;
    engine::Ref<Character> sourceCharacter;
    engine::Vector3 startPosition;
    float ballisticUpPerMeter = kDefaultUpPerMeter;
    float minBallisticUp = 0;
    float durationPerMeter = kDefaultDurationPerMeter;
    float animationDuration = 0;  // flight time
    float maxBallisticUp = 0;     // height of the arc
};

}  // namespace Tovarin
