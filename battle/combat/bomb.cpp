/*
 * Turns a projectile's arrival into a blast: it hands the damage to the area damage system, places
 * a pooled explosion and schedules its own return to the pool.
 */
#include "battle/combat/bomb.h"

#include "battle/combat/area_damage_system.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

void Bomb::Construct() {
    LifetimeBehaviour::Construct();
    ballistic = GetComponent<Ballistic>();
    if (Ballistic* own = ballistic.get())
        hitConnection = own->OnHit.Add([this](Ballistic* hit) { OnHit(hit); });
}

void Bomb::Destroy() {
    hitConnection.Disconnect();
    LifetimeBehaviour::Destroy();
}

void Bomb::OnHit(Ballistic* hit) {
    using LifetimeManagement::LifetimePool;
    Character* target = hit->targetCharacter.get();
    // The blast is centred on the stored aim point, so a target that has moved since the launch
    // may be out of range.
    if (AreaDamageSystem* area = AreaDamageSystem::Instance())
        area->AddDamage(damage, range, hit->targetPosition, hit->sourceCharacter.get(),
                        target ? target->group.get() : nullptr);
    if (explosionTemplate) {
        // Height is dropped: an aim point of (6, 2, 1) puts the explosion at (6, 0, 1).
        engine::Vector3 ground(hit->targetPosition.x, 0, hit->targetPosition.z);
        if (engine::GameObject* explosion =
                LifetimePool::GetInstance(explosionTemplate, nullptr, ground, engine::Quaternion::identity))
            LifetimePool::RestoreInstance(explosion, kExplosionLifetime);
    }
    LifetimePool::RestoreInstance(&gameObject(), kReturnDelay);
}

}  // namespace Tovarin
