#pragma once

#include <memory>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/combat/i_navigation_targeter.h"
#include "battle/world/character.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/render/particle_system.h"
#include "engine/routines/routine.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

class PassiveReward;

// One miner of the idle mine: walks with gold over the mine's waypoints 0, 1 and 2, runs empty to
// waypoint 3 (delivering to the chest there), spends a second hidden in the mine and goes round again
// from waypoint 1. Its timing is in real time, so the menu's mine keeps going whatever the game speed.
class MinerAbility : public UnitFramework::Ability<Character>,
                     public virtual UnitFramework::IPassiveAbility,
                     public virtual INavigationTargeter {
  public:
    enum class MinerState { Empty = 0, Mine = 1, Full = 2 };
    static constexpr float kEmptyPriority = 10;
    static constexpr float kFullPriority = 1;
    static constexpr float kMineSeconds = 1;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // ---- editor values ----
    float walkSpeed = 1.5f;
    float runSpeed = 3.0f;
    std::shared_ptr<const CharacterAnimationType> walkAnimation;
    std::shared_ptr<const CharacterAnimationType> runAnimation;
    float minDistance = 0.3f;
    engine::Ref<engine::ParticleSystem> goldEffect;
    // The mine whose waypoints it walks; none: the game's mine.
    engine::Ref<PassiveReward> passiveReward;

    // ---- state ----
    MinerState minerState = MinerState::Empty;
    float currentSpeed = 0;
    engine::Vector3 currentTarget;
    float minStateDurration = 0;
    int moveTarget = 0;

    // Enters the state (values above 2 count as Empty).
    void SetState(MinerState state);
    void PassiveAct() override;

    bool HasNavigationTarget() const override { return true; }
    engine::Vector3 GetNavigationTarget() const override { return currentTarget; }

  protected:
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    PassiveReward* Mine() const;
    engine::Vector3 Waypoint(int index) const;
    void ShowModel(bool shown);
    engine::Routine EnterFullAtFrameEnd();

    engine::RoutineHandle startRoutine;
};

}  // namespace Tovarin
