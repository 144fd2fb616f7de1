/*
 * Puts a stun's holds on a unit at activation and takes them off at deactivation. PassiveAct does
 * the work in between: it keeps the pose still and, once the time is up, makes the stun its own
 * deactivator. That leads to OnDeactivated, where the holds are undone in one place.
 */
#include "battle/effects/stun_effect_ability.h"

#include "battle/effects/effect_removal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material_property_block.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"

namespace Tovarin {

namespace {

void SetAgentEnabled(Character* unit, bool enabled) {
    if (auto* agent = unit->GetComponent<engine::NavMeshAgent>()) agent->set_enabled(enabled);
}

}  // namespace

void StunEffectAbility::Construct() {
    Ability::Construct();
    animationOffsetPropertyID = engine::Shader::PropertyToID("_DT");
}

void StunEffectAbility::Initialize() {
    Ability::Initialize();
    disabledAnimator = false;
    startTime = static_cast<float>(engine::Time::time());
}

void StunEffectAbility::OnActivated() {
    Ability::OnActivated();
    Character* owner = Unit();
    if (!owner) return;
    SetAgentEnabled(owner, false);
    attacks.HoldOff(owner, this);
    // The colour is handed over through a static setter, so it has to be in place before
    // AddAbility.
    ColorEffectAbility::SetColorToSet(effectColor);
    colorEffect = owner->AddAbility<ColorEffectAbility>();
    DisableAnimator();
}

bool StunEffectAbility::DisableAnimator() {
    AnimatorAbility* found = GetAbility<AnimatorAbility>();
    if (!found) return false;
    found->AddDeactivator(this);
    animator = found;
    meshRenderer = found->MeshRenderer();
    disabledAnimator = true;
    return true;
}

void StunEffectAbility::PassiveAct() {
    // Without an animator yet the stun still runs its course: the expiry is tested every frame.
    if (!disabledAnimator) {
        DisableAnimator();
    } else if (engine::Renderer* renderer = meshRenderer.get()) {
        // Pushing both animation start times on with the clock holds the pose still.
        float frameTime = engine::Time::deltaTime();
        engine::MaterialPropertyBlock block;
        // Read before it is written, so the block's other properties go back unchanged.
        renderer->GetPropertyBlock(block);
        engine::Vector4 times = block.GetVector(animationOffsetPropertyID);
        times.x += frameTime;
        times.y += frameTime;
        block.SetVector(animationOffsetPropertyID, times);
        renderer->SetPropertyBlock(block);
    }
    // Strictly greater: with stunTime 1 and frames of 0.25 s, the stun lives through the fourth
    // frame and ends on the fifth.
    if (static_cast<float>(engine::Time::time()) > startTime + stunTime) AddDeactivator(this);
}

void StunEffectAbility::OnDeactivated() {
    Ability::OnDeactivated();
    Character* owner = Unit();
    if (!owner) return;
    SetAgentEnabled(owner, true);
    attacks.Release(this);
    if (AnimatorAbility* held = animator.get()) held->RemoveDeactivator(this);
    animator.reset();
    meshRenderer.reset();
    disabledAnimator = false;
    // Two stuns can share one tint, so the first to end may already have removed it.
    if (ColorEffectAbility* tint = colorEffect.get()) owner->RemoveAbility(tint);
    colorEffect.reset();
    RemoveEffect(this);
}

}  // namespace Tovarin
