/*
 * Swaps a unit's model for a sheep on activation and undoes it on deactivation. A hit and the
 * timeout take the same way out: each adds the effect as its own deactivator, and OnDeactivated
 * does the cleaning up from what activation stored.
 */
#include "battle/effects/sheep_effect_ability.h"

#include "battle/animation/animator_ability.h"
#include "battle/effects/effect_removal.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/time/time.h"

namespace Tovarin {

void SheepEffectAbility::Initialize() {
    Ability::Initialize();
    startTime = static_cast<float>(engine::Time::time());
}

void SheepEffectAbility::OnActivated() {
    Ability::OnActivated();
    Character* owner = Unit();
    if (!owner) return;
    if (HealthAbility* health = GetAbility<HealthAbility>()) {
        health->Damaged.Add<&SheepEffectAbility::OnDamaged>(this);
        healthAbility = health;
    }
    if (AnimatorAbility* animator = GetAbility<AnimatorAbility>()) {
        if (engine::Renderer* renderer = animator->MeshRenderer()) {
            renderer->set_enabled(false);
            // Kept so that the same renderer is switched on again, and only if one was switched
            // off here.
            hiddenRenderer = renderer;
        }
    }
    // Shown again here: a copy used before had it hidden when that sheep ended.
    if (engine::GameObject* sheep = model.get()) sheep->SetActive(true);
    Puff(owner);
    attacks.HoldOff(owner, this);
}

void SheepEffectAbility::OnDamaged(HealthAbility*, Tovarin::Damage) {
    AddDeactivator(this);
}

void SheepEffectAbility::PassiveAct() {
    // Strictly later: a 5 second sheep started at 0 is still one at 5.0 and ends on the next
    // frame.
    if (static_cast<float>(engine::Time::time()) > startTime + effectTime) AddDeactivator(this);
}

void SheepEffectAbility::OnDeactivated() {
    Ability::OnDeactivated();
    // Comes before the owner check, so the subscription ends even when there is no unit left.
    if (HealthAbility* health = healthAbility.get())
        health->Damaged.Remove<&SheepEffectAbility::OnDamaged>(this);
    healthAbility.reset();
    Character* owner = Unit();
    if (!owner) return;
    Puff(owner);
    if (engine::Renderer* renderer = hiddenRenderer.get()) renderer->set_enabled(true);
    hiddenRenderer.reset();
    attacks.Release(this);
    if (engine::GameObject* sheep = model.get()) sheep->SetActive(false);
    // Must stay last: it can request the destruction of this effect's own object.
    RemoveEffect(this);
}

void SheepEffectAbility::Puff(Character* unit) const {
    if (!effectTemplate) return;
    engine::GameObject* puff = effectTemplate.Instantiate();
    if (!puff) return;
    puff->transform().set_position(unit->Position() + engine::Vector3(0, 1, 0));
    puff->transform().set_rotation(engine::Quaternion::identity);
    engine::Destroy(puff, kEffectLifetime);
}

}  // namespace Tovarin
