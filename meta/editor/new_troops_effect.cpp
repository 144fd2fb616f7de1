/*
 * Flies one granted squad's effect to its target and cleans up on landing. SetEffect aims the
 * Ballistic from the object's current position, so the object must be placed first; the
 * Ballistic's hit event then leads to OnHit, which reveals the squad waiting on a cell.
 */
#include "meta/editor/new_troops_effect.h"

#include "battle/army/army_cell.h"
#include "engine/render/particle_system.h"

namespace Tovarin {

void NewTroopsEffect::Construct() {
    LifetimeBehaviour::Construct();
    if (!ballistic) ballistic = GetComponent<Ballistic>();
    if (Ballistic* flight = ballistic.get()) flight->OnHit.Add<&NewTroopsEffect::OnHit>(this);
}

void NewTroopsEffect::Destroy() {
    if (Ballistic* flight = ballistic.get()) flight->OnHit.Remove<&NewTroopsEffect::OnHit>(this);
    LifetimeBehaviour::Destroy();
}

void NewTroopsEffect::SetEffect(const NewTroopsEffectManager::TroopsEffectData& data) {
    effectData = data;
    Ballistic* flight = ballistic.get();
    if (!flight) return;
    engine::Vector3 start = transform().position();
    flight->SetFlight(start, data.targetPosition, engine::Vector3::Distance(start, data.targetPosition));
    // With no upward range the path has no arc; flights to the field keep the Ballistic's own
    // values.
    if (!data.isToField) {
        flight->minBallisticUp = 0;
        flight->maxBallisticUp = 0;
    }
}

void NewTroopsEffect::OnHit(Ballistic*) {
    if (effectData.isToField)
        if (ArmyCell* cell = effectData.armyCell.get())
            if (engine::GameObject* object = cell->currentSquadObject.get()) object->SetActive(true);
    // Emission stops at once, and the destroy delay gives particles already in the air time to
    // fade.
    for (engine::ParticleSystem* particles :
         gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->Stop();
    engine::Destroy(&gameObject(), kDestroyDelay);
}

}  // namespace Tovarin
