#pragma once

#include "battle/world/character.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "frameworks/units/ability.h"

namespace Tovarin {

// A tint on the unit's model: while active, the renderer of the unit's AnimatorAbility gets "_BlendColor"
// in its property block; when it ends the tint goes back to (0, 0, 0, 0).
//
// The colour is not an editor value: set it with SetColorToSet right before adding the ability; it is read
// when the ability activates.
class ColorEffectAbility : public UnitFramework::Ability<Character> {
  public:
    // The tint the next instance to activate in this game applies; (0, 0, 0, 0) until set. Without a
    // running game nothing is kept.
    static void SetColorToSet(engine::Color color);
    static engine::Color ColorToSet();

    // The renderer tinted; null without an animator or renderer.
    engine::Renderer* MeshRenderer() const { return meshRenderer.get(); }

  protected:
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void SetBlendColor(engine::Color color);

    engine::Ref<engine::Renderer> meshRenderer;
};

}  // namespace Tovarin
