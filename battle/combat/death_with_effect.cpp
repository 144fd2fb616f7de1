/*
 * Swaps a unit's visible death for an effect object. It listens to the unit's health while the
 * ability is initialized; a kill spawns one matching effect and hides the separate model, and
 * disposal undoes both the subscription and the hiding.
 */
#include "battle/combat/death_with_effect.h"

#include "battle/animation/animator_ability.h"
#include "battle/combat/health_ability.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace Tovarin {

namespace {

// A destroy request on an ancestor counts too, since the child goes with its parent.
bool BeingDestroyed(const engine::GameObject* object) {
    for (const engine::GameObject* g = object; g; g = g->parent())
        if (g->destroyRequested()) return true;
    return false;
}

}  // namespace

void DeathWithEffect::Initialize() {
    Ability::Initialize();
    if (auto* health = GetAbility<HealthAbility>()) {
        health->Killed.Add<&DeathWithEffect::OnKilled>(this);
        subscribedHealth = health;
    }
}

void DeathWithEffect::Dispose() {
    Ability::Dispose();
    // Unsubscribes from the health remembered in Initialize(), so no second lookup is needed
    // during teardown.
    if (HealthAbility* health = subscribedHealth.get())
        health->Killed.Remove<&DeathWithEffect::OnKilled>(this);
    subscribedHealth.reset();
    if (engine::GameObject* model = hiddenModel.get(); model && !BeingDestroyed(model))
        model->SetActive(true);
    hiddenModel.reset();
}

void DeathWithEffect::OnKilled(HealthAbility*, Tovarin::Damage) {
    Character* owner = Unit();
    if (!owner) return;
    for (const EffectSetup& setup : effectSetups) {
        if (setup.group && setup.group != owner->group) continue;
        if (setup.effect) {
            if (engine::GameObject* effect = setup.effect.Instantiate()) {
                effect->transform().set_position(owner->transform().position());
                effect->transform().set_rotation(engine::Quaternion::identity);
                engine::Destroy(effect, kEffectLifetime);
            }
        }
        // Stops at the first match even if its effect is empty, so an empty setup placed early
        // gives its side no effect at all.
        break;
    }
    if (auto* animator = owner->GetAbility<AnimatorAbility>()) {
        engine::GameObject& model = animator->gameObject();
        // Hiding the unit's own object would stop its death sequence; only a separate model is hidden.
        if (&model != &owner->gameObject() && model.activeSelf()) {
            model.SetActive(false);
            hiddenModel = &model;
        }
    }
}

}  // namespace Tovarin
