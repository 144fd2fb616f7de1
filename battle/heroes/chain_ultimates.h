#pragma once

#include <vector>

#include "battle/combat/ballistic.h"
#include "battle/heroes/hero_ability.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// The ultimates that strike along a path: Zeus's chain of lightning through the nearest enemy squads and
// the Barbarian's thrown axe. The side struck is the first side the hero attacks.

// Strikes every member of the nearest enemy squads with the hero's attack damage, one after the other
// from the hero outwards, a lightning segment between each two points.
class ZeusAbility : public HeroAbility {
  public:
    static constexpr float kSegmentLifetime = 5;

    // How many squads a chain visits, by hero level (the last entry serves the higher levels).
    std::vector<int> squadAttacksPerLevel;
    engine::Template lightningTemplate;           // one segment, scaled (width, length, width)
    engine::AnimationCurve effectXYScalingCurve;  // segment length -> segment width

    // The entry of the hero's level clamped to the list; 0 (a chain that strikes nobody) for an empty list.
    int NeededSquadsCount() const;

    // Chooses the squads nearest to `position` one by one (strictly nearer wins, so the lower slot on a
    // tie), then orders the live members of the chosen squads of the side into a chain: each next one is
    // the nearest to the last (again the lower slot on a tie). Ground-plane distances.
    struct PickUnitsChainJob {
        engine::Vector3 position;
        int attackGroup = -1;
        int neededSquadsCount = 0;
        engine::NativeList<int> selectedCharacters;  // slots in strike order
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;
        engine::NativeArray<int> squads;

        void Execute();
        void Dispose();
    };

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// Marks the thrown axe; the axe's template also carries the Ballistic that flies it.
class BarbarianAxeAbility : public LifetimeManagement::LifetimeBehaviour {};

// Throws an axe `throwDistance` ahead that damages every enemy within `radius` of its path, each once per
// throw, with the hero's attack damage. Each throw keeps its own state, so throws that overlap do not end
// each other, and an axe landing after the hero went back to the pool touches nothing of the hero.
class BarbarianAbility : public HeroAbility {
  public:
    static constexpr float kAxeLifetimeAfterHit = 1;

    float throwDistance = 15;
    float radius = 1.5f;
    // Where the axe leaves the hand; its forward is the throw direction. The hero itself when not set.
    engine::Ref<engine::Transform> axeTransformTarget;
    engine::Template axeTemplate;  // a BarbarianAxeAbility with a Ballistic

    // One throw: the axe, and whether it still flies.
    struct Throw {
        engine::Ref<engine::GameObject> axe;
        engine::Connection hit;
        bool continueRoutine = true;
    };
    // The axe reached its target point: it is destroyed a second later and its throw ends.
    static void OnHit(Ballistic* axe, Throw& flight);

    // Lists the live slots of the side within `radius` of the axe that this throw has not hit yet, and
    // adds them to the throw's list.
    struct AxeDamageJob {
        engine::Vector3 axePosition;
        int attackGroup = -1;
        float radius = 0;
        engine::NativeList<int> affectedCharacters;  // the throw's own list; not freed by Dispose
        engine::NativeList<int> damageCharaters;
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;

        void Execute();
        void Dispose();
    };

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

}  // namespace Tovarin
