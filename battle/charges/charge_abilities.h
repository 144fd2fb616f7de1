#pragma once

#include <vector>

#include "battle/world/character.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/routines/routine.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

class MeleeAttackAbility;
class WarManager;

// A troop's opening move: once per war it picks a random enemy a frame after the start, closes in on it
// and stuns it on contact (within the melee attack's range), then fights normally. It holds itself off
// while it has no target, so it only acts while it charges.
class ChargeAbility : public UnitFramework::Ability<Character>,
                      public virtual UnitFramework::IPassiveAbility {
  public:
    // Lists the live slots of the side the unit attacks.
    struct FilterEnemiesJob {
        engine::Vector3 position;
        int attackGroup = -1;
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;
        engine::NativeList<int> enemies;

        void Execute();
        void Dispose();
    };

    // ---- editor values ----
    float runSpeed = 5;
    engine::Template stunEffectTemplate;  // a StunEffectAbility

    Character* Target() const { return target.get(); }
    MeleeAttackAbility* MeleeAttack() const { return meleeAttack.get(); }

    // Raised when a target is chosen and when the charge reaches it.
    engine::Event<ChargeAbility*> Charged;
    engine::Event<ChargeAbility*> Contacted;

    void PassiveAct() override;
    void OnWarStarted(WarManager* war);

  protected:
    void Construct() override;
    void Initialize() override;
    void Dispose() override;

    virtual engine::Routine ChoseTarget() = 0;
    // One frame of the approach while the target is farther than the contact distance `distance`.
    virtual void Approach(float distance) = 0;
    // Whether the charge counts as arrived although it is still farther than the contact distance.
    virtual bool Arrived() const { return false; }
    // Called on arrival, before the contact.
    virtual void OnArrived() {}
    virtual void OnTargetChosen() {}

    // The job over copies of the registry for this unit's target side; false when there is none.
    bool MakeJob(FilterEnemiesJob& job) const;
    // Draws uniformly among `candidates` (slots) until one still stands; that one becomes the target and
    // the skill activates. Nothing when none does.
    void Draw(std::vector<int> candidates);
    // Ground-plane distance to the target's position.
    float GroundDistance() const;
    // Moves the unit toward the target by at most runSpeed per second in three dimensions, its height then
    // taken from `yPosCurve` at the flight's progress.
    void Fly(const engine::AnimationCurve& yPosCurve, float initialDistance, float distance);
    // A flier leaves the ground while it charges: no attacks and no agent until it lands.
    void HoldGroundParts(bool held);

    engine::Ref<Character> target;
    engine::Ref<MeleeAttackAbility> meleeAttack;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;

  private:
    void Contact();

    engine::Ref<WarManager> subscribedWar;
};

// Rides at the target at runSpeed on its own agent, giving way to no one.
class CavalryAbility : public ChargeAbility {
  public:
    float PrevSpeed() const { return prevSpeed; }

  protected:
    engine::Routine ChoseTarget() override;
    void Approach(float) override {}
    void OnTargetChosen() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    float prevSpeed = 0;
    int prevAvoidancePriority = 0;
    engine::ObstacleAvoidanceType prevObstacleAvoidanceType =
        engine::ObstacleAvoidanceType::NoObstacleAvoidance;
};

// Flies to the target in an arc (height by progress), turning toward it smoothly; no attacks in the air.
class GryphonRiderAbility : public ChargeAbility {
  public:
    engine::AnimationCurve yPosCurve;
    AudioClipsGroupPtr runSFX;  // none: silent

    float InitialDistance() const { return initialDistance; }
    bool IsComplete() const { return isComplete; }

  protected:
    engine::Routine ChoseTarget() override;
    void Approach(float distance) override;
    bool Arrived() const override { return isComplete; }
    void OnArrived() override { isComplete = true; }
    void OnTargetChosen() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Dispose() override;

  private:
    float initialDistance = 0;
    bool isComplete = false;
};

// Flies to the rear-most enemy of a random lane across the centre line (x rounded, halves to even; only
// enemies at x < 20), facing it at once.
class HarpyAbility : public ChargeAbility {
  public:
    static constexpr float kMaxLaneX = 20;

    // Files every candidate under its lane: the one farthest from z = 0 (lowest slot on ties). The result
    // lists lanes in increasing key order, each with its slot.
    struct FilterEnemiesJob {
        engine::Vector3 position;
        int attackGroup = -1;
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;
        engine::NativeList<int> lanes;
        engine::NativeList<int> enemies;

        void Execute();
        void Dispose();
    };

    static int LaneOf(float x);

    engine::AnimationCurve yPosCurve;

    float InitialDistance() const { return initialDistance; }

  protected:
    engine::Routine ChoseTarget() override;
    void Approach(float distance) override;
    void OnTargetChosen() override;
    void OnActivated() override;
    void OnDeactivated() override;

  private:
    float initialDistance = 0;
};

}  // namespace Tovarin
