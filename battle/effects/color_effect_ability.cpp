/*
 * Tints a unit by writing one colour into its renderer's property block. The colour waits in a
 * per-player slot until OnActivated reads it, and the renderer found then is kept for clearing the
 * tint later.
 */
#include "battle/effects/color_effect_ability.h"

#include "battle/animation/animator_ability.h"
#include "engine/render/material_property_block.h"
#include "engine/render/shader.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

namespace {

// What the next tint of the game will be.
struct NextTint {
    engine::Color colorToSet;
};

}  // namespace

void ColorEffectAbility::SetColorToSet(engine::Color color) {
    if (NextTint* next = engine::PerPlayer<NextTint>()) next->colorToSet = color;
}

engine::Color ColorEffectAbility::ColorToSet() {
    engine::Player* player = engine::Player::Current();
    const NextTint* next = player ? player->FindService<NextTint>() : nullptr;
    // Without a current player or a stored colour, the default colour is the answer.
    return next ? next->colorToSet : engine::Color();
}

void ColorEffectAbility::OnActivated() {
    Ability::OnActivated();
    AnimatorAbility* animator = GetAbility<AnimatorAbility>();
    meshRenderer = animator ? animator->MeshRenderer() : nullptr;
    if (meshRenderer) SetBlendColor(ColorToSet());
}

void ColorEffectAbility::OnDeactivated() {
    Ability::OnDeactivated();
    // Uses the renderer kept at activation instead of asking the animator again, so the tint is
    // cleared where it was set.
    if (meshRenderer) SetBlendColor(engine::Color(0, 0, 0, 0));
}

void ColorEffectAbility::SetBlendColor(engine::Color color) {
    // Looked up on the first call and shared by all instances.
    static const int blendColorID = engine::Shader::PropertyToID("_BlendColor");
    engine::Renderer* renderer = meshRenderer.get();
    // Read first: the animator keeps its own values in the same block.
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetColor(blendColorID, color);
    renderer->SetPropertyBlock(block);
}

}  // namespace Tovarin
