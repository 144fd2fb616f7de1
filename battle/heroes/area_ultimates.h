#pragma once

#include <map>
#include <vector>

#include "battle/combat/i_defense_modifier.h"
#include "battle/heroes/hero_ability.h"
#include "engine/core/template.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/routines/routine.h"

namespace Tovarin {

// The ultimates that act on an area, a side or one random enemy. Selections run as jobs over copies of the
// registry's arrays; a result is applied on the next frame, to the slots whose characters still exist.
// The side acted on is the first side the hero attacks.

// Stuns every enemy within `radius` of the hero.
class WizardAbility : public HeroAbility {
  public:
    float radius = 6;
    engine::Template stunTemplate;  // a StunEffectAbility
    engine::Template effectTemplate;

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// Every enemy within `radius` has defence 0 for `duration` seconds. Each cast keeps its own victims, so a
// victim of overlapping casts keeps defence 0 until the later one ends.
class GolemAbility : public HeroAbility, public virtual IDefenseModifier {
  public:
    float radius = 3;
    float duration = 5;
    engine::Template effectTemplate;

    float ModifyDefense(float defense) override;

    // The victim slots of the casts still running, by cast.
    const std::map<int, std::vector<int>>& Casts() const { return casts; }

  protected:
    engine::Routine HeroAbilityRoutine() override;
    void OnDeactivated() override;
    void Dispose() override;

  private:
    void Hold(Character* victim);
    void Release(Character* victim);

    int castCount = 0;
    std::map<int, std::vector<int>> casts;
    // Running casts holding each victim's health (by instance id).
    std::map<int, int> holds;
};

// Area damage equal to the hero's attack damage around the hero.
class MarsAbility : public HeroAbility {
  public:
    float radius = 3;
    engine::Template effectTemplate;

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// The hero's own defence + `defenseAdd` for `duration` seconds.
class CentaurAbility : public HeroAbility, public virtual IDefenseModifier {
  public:
    static constexpr float kEffectLifetime = 10;

    float defenseAdd = 100;
    float duration = 5;
    engine::Template effectTemplate;

    float ModifyDefense(float defense) override { return defense + defenseAdd; }

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// Stuns every member of one random enemy squad (squadless enemies form one squad).
class MedusaAbility : public HeroAbility {
  public:
    engine::Template stunTemplate;  // a MedusaStunEffectAbility
    engine::Template effectTemplate;

    // Lists the distinct squad ids of the side's live characters (first occurrence), picks the one at
    // r * (count - 1) rounded half to even, then lists the side's live members of that squad.
    struct SquadJob {
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;
        engine::NativeArray<int> squads;
        int group = -1;
        float r = 0;
        engine::NativeList<int> result;

        void Execute();
        void Dispose();
    };

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

// Turns one random enemy into a sheep.
class GenieAbility : public HeroAbility {
  public:
    engine::Template sheepEffectTemplate;  // a SheepEffectAbility

    // Lists the live slots of one side.
    struct SideJob {
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> groups;
        int group = -1;
        engine::NativeList<int> result;

        void Execute();
        void Dispose();
    };

  protected:
    engine::Routine HeroAbilityRoutine() override;
};

}  // namespace Tovarin
