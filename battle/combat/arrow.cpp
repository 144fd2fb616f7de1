/*
 * Turns a projectile's arrival into a single-target hit. The handler subscribed during
 * construction damages the character aimed at and then schedules the arrow's own return to the
 * pool.
 */
#include "battle/combat/arrow.h"

#include "battle/combat/health_ability.h"
#include "engine/core/game_object.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

void Arrow::Construct() {
    LifetimeBehaviour::Construct();
    ballistic = GetComponent<Ballistic>();
    if (Ballistic* own = ballistic.get())
        hitConnection = own->OnHit.Add([this](Ballistic* hit) { OnHit(hit); });
}

void Arrow::Destroy() {
    hitConnection.Disconnect();
    LifetimeBehaviour::Destroy();
}

void Arrow::OnHit(Ballistic* hit) {
    // With no target left, or one without health, nothing is damaged, but the arrow is still
    // returned below.
    if (Character* target = hit->targetCharacter.get())
        if (HealthAbility* health = target->GetAbility<HealthAbility>())
            health->Damage(Tovarin::Damage{target->Position(), hit->sourceCharacter.get(), damage});
    LifetimeManagement::LifetimePool::RestoreInstance(&gameObject(), kReturnDelay);
}

}  // namespace Tovarin
