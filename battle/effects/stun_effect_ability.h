#pragma once

#include "battle/animation/animator_ability.h"
#include "battle/effects/attack_hold.h"
#include "battle/effects/color_effect_ability.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// Freezes its unit for stunTime seconds of game time: the navigation agent is off, the attacks are held
// off, the model keeps its pose (its animator is held off and the animation clock in "_DT" is pushed on
// with the frame time) and is tinted with effectColor. Added by casters with Unit::AddAbility and a
// template; a unit holds one stun of each exact type, so stunning a stunned unit again changes nothing.
//
// It ends by adding itself as its own deactivator; the deactivation undoes all of the above and takes
// the stun off the unit.
class StunEffectAbility : public UnitFramework::Ability<Character>,
                          public virtual UnitFramework::IPassiveAbility {
  public:
    void PassiveAct() override;

    // ---- editor values ----
    float stunTime = 1;
    engine::Color effectColor;

    // What caused the stun; set by the caster.
    engine::Ref<engine::Object> source;

    float StartTime() const { return startTime; }
    ColorEffectAbility* ColorEffect() const { return colorEffect.get(); }
    AnimatorAbility* Animator() const { return animator.get(); }
    bool DisabledAnimator() const { return disabledAnimator; }

  protected:
    void Construct() override;
    void Initialize() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    // Holds the unit's animator off and remembers its renderer; false while the unit has none.
    bool DisableAnimator();

    float startTime = 0;
    engine::Ref<ColorEffectAbility> colorEffect;
    engine::Ref<AnimatorAbility> animator;
    engine::Ref<engine::Renderer> meshRenderer;
    int animationOffsetPropertyID = 0;
    bool disabledAnimator = false;
    AttackHold attacks;
};

}  // namespace Tovarin
