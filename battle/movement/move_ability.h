#pragma once

#include <memory>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_active_ability.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

// The switch that lets a character move in battle. An active ability: held off until something adds an
// activator (the war, when the armies are freed). While it is on, the character's run animation is
// requested on its animation stack (priority 1, until removed) and its agent may walk; while it is off
// the agent is stopped (it keeps its path and still gets pushed by others) and the run request is gone.
class MoveAbility : public UnitFramework::Ability<Character>,
                    public virtual UnitFramework::IActiveAbility,
                    public virtual IEngineObject {
  public:
    static constexpr float kRunPriority = 1;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Editor value: the animation kind requested while moving.
    std::shared_ptr<const CharacterAnimationType> runAnimation;

    // ---- inspection ----
    // Whether this ability's run request is on the stack.
    bool AnimationSet() const { return animationSet; }

  protected:
    void Initialize() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    // The navigation agent on the unit's object, or null.
    engine::NavMeshAgent* Agent() const;

    // The unit's animator, cached when activated.
    engine::Ref<AnimatorAbility> animatorAbility;
    bool animationSet = false;
};

}  // namespace Tovarin
